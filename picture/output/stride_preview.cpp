/*
 * Decodes each packed stride back to pixel values, colours them and passes them to a PNG writer.
 * Strides must come in picture order, top first, with finish() after the last.
 */
#include "picture/output/stride_preview.h"

#include <algorithm>
#include <utility>

StridePreview::StridePreview(const PixelFormat& format, PictureShape shape, const PreviewChoices& choices,
                             std::function<void(std::string_view)> output)
    : format(format), shape(shape), choices(choices), png(shape, std::move(output))
{
}

// Given alpha bytes win over the key value, and there must be one for each decoded pixel.
void StridePreview::stride(std::string_view packed, std::span<const std::uint8_t> alpha)
{
    // The last page of a picture whose height is not a multiple of 8 holds padding rows.
    const std::uint32_t rows = format.inPages() ? std::min<std::uint32_t>(8, shape.height - rowsDone) : 1;
    values.clear();
    decodeRows(format, packed, shape.width, rows, values);
    rgba.resize(values.size() * 4);
    showValues(format, values, choices.colours, rgba.data());
    for (std::size_t i = 0; i < values.size(); ++i) {
        if (!alpha.empty())
            rgba[i * 4 + 3] = alpha[i];
        else if (choices.keyValue == values[i])
            rgba[i * 4 + 3] = 0;
    }
    for (std::uint32_t y = 0; y < rows; ++y)
        png.row(rgba.data() + std::size_t{y} * shape.width * 4);
    // Tells the next call how many rows are left for a last, partly filled page.
    rowsDone += rows;
}

std::string StridePreview::finish()
{
    return png.finish();
}
