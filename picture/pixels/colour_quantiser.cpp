#include "picture/pixels/colour_quantiser.h"

#include <libimagequant.h>

#include <algorithm>
#include <climits>
#include <cstddef>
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

// Choosing from every pixel of a large picture took most of a run. A sample of at most this
// many pixels, one from each step-by-step cell, gives the same colours in near the same
// shares; the mapping still reads every pixel.
constexpr std::uint64_t LargestSample = std::uint64_t{1} << 19;

std::uint32_t stepsOver(std::uint32_t length, std::uint32_t step) { return (length + step - 1) / step; }

std::uint32_t sampleStep(PictureShape shape)
{
    std::uint32_t step = 1;
    while (std::uint64_t{stepsOver(shape.width, step)} * stepsOver(shape.height, step) > LargestSample)
        ++step;
    return step;
}

// A fixed scramble of a cell's place (splitmix64's finaliser): the same cells, the same pixels.
std::uint64_t scrambled(std::uint64_t place)
{
    place = (place ^ (place >> 30)) * 0xBF58476D1CE4E5B9u;
    place = (place ^ (place >> 27)) * 0x94D049BB133111EBu;
    return place ^ (place >> 31);
}

// One pixel from each cell at a place that varies from cell to cell: a fixed place would
// line up with a pattern of the step's period (stripes, a dither's checkerboard) and miss
// some of its colours altogether.
std::vector<std::uint8_t> samplePicture(std::span<const std::uint8_t> rgba, PictureShape shape, std::uint32_t step,
                                        PictureShape& sampleShape)
{
    sampleShape = {stepsOver(shape.width, step), stepsOver(shape.height, step)};
    std::vector<std::uint8_t> sample;
    sample.reserve(std::size_t{sampleShape.width} * sampleShape.height * 4);
    for (std::uint32_t row = 0; row < sampleShape.height; ++row)
        for (std::uint32_t column = 0; column < sampleShape.width; ++column) {
            const std::uint64_t place = scrambled(std::uint64_t{row} * sampleShape.width + column);
            const std::uint32_t x = std::min(column * step + static_cast<std::uint32_t>(place % step), shape.width - 1);
            const std::uint32_t y = std::min(row * step + static_cast<std::uint32_t>(place / step % step), shape.height - 1);
            const std::uint8_t* pixel = rgba.data() + (std::size_t{y} * shape.width + x) * 4;
            sample.insert(sample.end(), pixel, pixel + 4);
        }
    return sample;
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
    std::vector<std::uint8_t> sample;
    PictureShape chosenFrom = shape;
    if (const std::uint32_t step = sampleStep(shape); step > 1) {
        sample = samplePicture(rgba, shape, step, chosenFrom);
        rgba = sample;
    }
    // No quality floor: a palette is always chosen.
    const std::unique_ptr<liq_image, ImageDeleter> image(liq_image_create_rgba(
        attributes.get(), rgba.data(), static_cast<int>(chosenFrom.width), static_cast<int>(chosenFrom.height), 0));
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
