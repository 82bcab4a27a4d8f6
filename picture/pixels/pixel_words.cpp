#include "picture/pixels/pixel_words.h"

#include "picture/pixels/channel_levels.h"
#include "picture/pixels/error_diffusion.h"

#include <algorithm>

namespace {

int composite(int value, int alpha, int under)
{
    return (value * alpha + under * (255 - alpha) + 127) / 255;
}

}  // namespace

int pixelWord(Color24 colour, WordRounding rounding, bool blueFirst)
{
    if (blueFirst)
        colour = makeColor24(blueOf(colour), greenOf(colour), redOf(colour));
    return rgb565Word(colour, rounding);
}

RowConverter::RowConverter(const ColourChoices& choices, const PixelFormat& format, std::uint32_t width)
    : choices(choices), channels{format.red, format.green, format.blue}, width(width)
{
    if (choices.blueFirst)
        std::swap(channels[0].shift, channels[2].shift);
    // Every channel's levels looked up, not computed, for each pixel: a picture has millions.
    for (int channel = 0; channel < 3; ++channel) {
        const int bits = channels[channel].bits;
        highest[channel] = (1 << bits) - 1;
        for (int value = 0; value < 256; ++value) {
            const auto level = quantiseChannel(static_cast<std::uint32_t>(value), bits, choices.rounding);
            nearest[channel][value] = static_cast<std::uint8_t>(level);
            fields[channel][value] = level << channels[channel].shift;
            widened[channel][value] = value <= highest[channel] ? widenChannel(static_cast<unsigned>(value), bits) : 0;
        }
        for (int value = 0; value < 256; ++value)
            nearestWidened[channel][value] = widened[channel][nearest[channel][value]];
    }
    if (choices.key)
        keyValue = nearestValue({redOf(*choices.key), greenOf(*choices.key), blueOf(*choices.key)});
    if (choices.dithering == Dithering::Ordered) {
        orderedLevels.resize(64);
        for (std::uint32_t cell = 0; cell < 64; ++cell) {
            const int threshold = 2 * bayer8(cell % 8, cell / 8) + 1;   // in 1/128 of the gap
            for (int channel = 0; channel < 3; ++channel)
                for (int value = 0; value < 256; ++value)
                    orderedLevels[cell][channel][value] = static_cast<std::uint8_t>(orderedLevel(value, channel, threshold));
        }
    }
    if (choices.dithering == Dithering::Diffusion) {
        thisRowError.assign((std::size_t{width} + 2) * 3, 0);
        nextRowError.assign((std::size_t{width} + 2) * 3, 0);
    }
    transparent.assign(width, 0);
}

// Whether each of a colour's channels is a level widened back, which dithering keeps:
// 41,154,255 is 5,38,31 in RGB565, rounded or truncated.
bool RowConverter::heldExactly(const Channels& colour) const
{
    bool exact = true;
    for (int channel = 0; channel < 3; ++channel)
        exact &= nearestWidened[channel][colour[channel]] == colour[channel];
    return exact;
}

std::uint32_t RowConverter::nearestValue(const Channels& colour) const
{
    return fields[0][colour[0]] | fields[1][colour[1]] | fields[2][colour[2]];
}

// The highest level of a channel whose widened value is at most `value`.
int RowConverter::levelAtOrBelow(int value, int channel) const
{
    const int bits = channels[channel].bits;
    int level = value >> (8 - bits);
    while (level > 0 && widened[channel][level] > value)
        --level;
    while (level < highest[channel] && widened[channel][level + 1] <= value)
        ++level;
    return level;
}

// Inlined into every loop over a row's pixels: a call for each of millions costs more than its work.
[[gnu::always_inline]] inline RowConverter::Channels RowConverter::colourOf(const std::uint8_t* pixel) const
{
    const int alpha = pixel[3];
    if (choices.keepAlpha || alpha == 255)
        return {pixel[0], pixel[1], pixel[2]};
    return {composite(pixel[0], alpha, redOf(choices.background)),
            composite(pixel[1], alpha, greenOf(choices.background)),
            composite(pixel[2], alpha, blueOf(choices.background))};
}

// Between the levels just below and just above the value, the upper one when the value's
// place between them passes the cell's threshold; a value on a level stays there.
int RowConverter::orderedLevel(int value, int channel, int threshold) const
{
    const int level = levelAtOrBelow(value, channel);
    if (level == highest[channel])
        return level;
    const int low = widened[channel][level];
    const int gap = widened[channel][level + 1] - low;
    return (value - low) * 128 > threshold * gap ? level + 1 : level;
}

void RowConverter::plainRow(const std::uint8_t* rgba, std::uint32_t* values) const
{
    const bool composites = !choices.keepAlpha;
    // Locals: a store through `values` could alias a member, which would be read again each pixel.
    const std::size_t pixels = width;
    const Fields& red = fields[0];
    const Fields& green = fields[1];
    const Fields& blue = fields[2];
    for (std::size_t x = 0; x < pixels; ++x) {
        const std::uint8_t* pixel = rgba + x * 4;
        if (composites && pixel[3] != 255) {
            values[x] = nearestValue(colourOf(pixel));
        } else {
            values[x] = red[pixel[0]] | green[pixel[1]] | blue[pixel[2]];
        }
    }
}

void RowConverter::orderedRow(const std::uint8_t* rgba, std::uint32_t* values) const
{
    const std::array<Levels, 3>* cells = &orderedLevels[rowIndex % 8 * 8];
    const unsigned red = channels[0].shift;
    const unsigned green = channels[1].shift;
    const unsigned blue = channels[2].shift;
    for (std::uint32_t x = 0; x < width; ++x) {
        const Channels colour = colourOf(rgba + std::size_t{x} * 4);
        const std::array<Levels, 3>& cell = cells[x % 8];
        values[x] = std::uint32_t{cell[0][colour[0]]} << red | std::uint32_t{cell[1][colour[1]]} << green |
                    std::uint32_t{cell[2][colour[2]]} << blue;
    }
}

void RowConverter::diffuseRow(const std::uint8_t* rgba, std::uint32_t* values)
{
    constexpr int Unit = 4096;   // 1.0 of a channel's 0-255, so sixteenths of an error stay whole
    std::swap(thisRowError, nextRowError);
    std::fill(nextRowError.begin(), nextRowError.end(), 0);
    const bool rightToLeft = rowIndex % 2 == 1;
    const std::ptrdiff_t ahead = rightToLeft ? -3 : 3;
    // The 7/16 for the next pixel of the scan stays in registers, not in the row: the chain
    // from one pixel to the next is what a diffused row's time is made of.
    std::array<int, 3> toNext{};
    for (std::uint32_t i = 0; i < width; ++i) {
        const std::uint32_t x = rightToLeft ? width - 1 - i : i;
        const Channels colour = colourOf(rgba + std::size_t{x} * 4);
        // The key's pixels take its value and carry nothing on; so do colours a value holds
        // exactly, whatever error reached them: a flat area or a drawn line keeps its colour
        // amid a photo.
        if (transparent[x] != 0 || heldExactly(colour)) {
            if (transparent[x] == 0)
                values[x] = nearestValue(colour);
            toNext = {};
            continue;
        }
        const int* here = thisRowError.data() + (std::size_t{x} + 1) * 3;
        int* below = nextRowError.data() + (std::size_t{x} + 1) * 3;
        std::uint32_t value = 0;
        for (int channel = 0; channel < 3; ++channel) {
            const int wanted = std::clamp(colour[channel] * Unit + here[channel] + toNext[channel], 0, 255 * Unit);
            // The same rounding as an undithered pixel, from the value nearest the wanted one
            // (at most 255, as `wanted` is at most 255 units).
            const unsigned rounded = static_cast<unsigned>(wanted + Unit / 2) / Unit;
            value |= fields[channel][rounded];
            const int error = (wanted - nearestWidened[channel][rounded] * Unit) / 16;
            toNext[channel] = error * 7;
            below[channel - ahead] += error * 3;
            below[channel] += error * 5;
            below[channel + ahead] += error;
        }
        values[x] = value;
    }
}

void RowConverter::convert(const std::uint8_t* rgba, std::uint32_t* values, std::uint8_t* alpha)
{
    if (alpha != nullptr)
        for (std::uint32_t x = 0; x < width; ++x)
            alpha[x] = rgba[std::size_t{x} * 4 + 3];
    const bool keyed = keyValue >= 0;
    if (keyed)
        for (std::uint32_t x = 0; x < width; ++x)
            transparent[x] = rgba[std::size_t{x} * 4 + 3] < 128 ? 1 : 0;
    switch (choices.dithering) {
    case Dithering::None: plainRow(rgba, values); break;
    case Dithering::Ordered: orderedRow(rgba, values); break;
    case Dithering::Diffusion: diffuseRow(rgba, values); break;
    }
    if (keyed)
        for (std::uint32_t x = 0; x < width; ++x) {
            if (transparent[x] != 0)
                values[x] = static_cast<std::uint32_t>(keyValue);
            else if (values[x] == keyValue)
                ++collisions;
        }
    ++rowIndex;
}
