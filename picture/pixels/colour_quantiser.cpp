#include "picture/pixels/colour_quantiser.h"

#include <libimagequant.h>

#include <climits>
#include <memory>
#include <stdexcept>
#include <string>

namespace {

struct AttributesDeleter {
    void operator()(liq_attr* attributes) const { liq_attr_destroy(attributes); }
};
struct ImageDeleter {
    void operator()(liq_image* image) const { liq_image_destroy(image); }
};
struct ResultDeleter {
    void operator()(liq_result* result) const { liq_result_destroy(result); }
};

void check(liq_error error, const char* what)
{
    if (error != LIQ_OK)
        throw std::runtime_error(std::string("libimagequant could not ") + what + " (error " + std::to_string(error) + ")");
}

}  // namespace

std::vector<Color24> choosePalette(std::span<const std::uint8_t> rgba, PictureShape shape, std::uint32_t maxColours)
{
    if (maxColours < 2 || maxColours > 256)
        throw std::invalid_argument("a chosen palette holds 2 to 256 colours");
    if (shape.width == 0 || shape.height == 0 || shape.width > INT_MAX || shape.height > INT_MAX ||
        rgba.size() != std::uint64_t{shape.width} * shape.height * 4)
        throw std::invalid_argument("the picture's bytes are not its shape's");

    const std::unique_ptr<liq_attr, AttributesDeleter> attributes(liq_attr_create());
    if (!attributes)
        throw std::runtime_error("libimagequant could not start");
    check(liq_set_max_colors(attributes.get(), static_cast<int>(maxColours)), "take the number of colours");
    // The whole picture's pixels and no quality floor: a palette is always chosen.
    const std::unique_ptr<liq_image, ImageDeleter> image(liq_image_create_rgba(
        attributes.get(), rgba.data(), static_cast<int>(shape.width), static_cast<int>(shape.height), 0));
    if (!image)
        throw std::runtime_error("libimagequant could not take a picture of this size");
    liq_result* raw = nullptr;
    check(liq_image_quantize(image.get(), attributes.get(), &raw), "choose a palette");
    const std::unique_ptr<liq_result, ResultDeleter> result(raw);

    // Only the palette is taken: mapping and dithering are palette_dither's.
    const liq_palette* chosen = liq_get_palette(result.get());
    std::vector<Color24> palette;
    for (unsigned i = 0; i < chosen->count; ++i)
        palette.push_back(makeColor24(chosen->entries[i].r, chosen->entries[i].g, chosen->entries[i].b));
    return palette;
}
