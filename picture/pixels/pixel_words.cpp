#include "picture/pixels/pixel_words.h"

#include "picture/pixels/channel_levels.h"

#include <algorithm>

namespace {

constexpr int Bayer8[8][8] = {
    {0, 32, 8, 40, 2, 34, 10, 42},  {48, 16, 56, 24, 50, 18, 58, 26}, {12, 44, 4, 36, 14, 46, 6, 38},
    {60, 28, 52, 20, 62, 30, 54, 22}, {3, 35, 11, 43, 1, 33, 9, 41},  {51, 19, 59, 27, 49, 17, 57, 25},
    {15, 47, 7, 39, 13, 45, 5, 37}, {63, 31, 55, 23, 61, 29, 53, 21},
};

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
    for (int channel = 0; channel < 3; ++channel)
        highest[channel] = (1 << channels[channel].bits) - 1;
    if (choices.key)
        keyValue = pack(nearestLevels({redOf(*choices.key), greenOf(*choices.key), blueOf(*choices.key)}));
    if (choices.dithering == Dithering::Diffusion) {
        thisRowError.assign((std::size_t{width} + 2) * 3, 0);
        nextRowError.assign((std::size_t{width} + 2) * 3, 0);
    }
    transparent.assign(width, false);
}

RowConverter::Channels RowConverter::nearestLevels(const Channels& colour) const
{
    Channels levels{};
    for (int channel = 0; channel < 3; ++channel)
        levels[channel] = static_cast<int>(quantiseChannel(static_cast<std::uint32_t>(colour[channel]), channels[channel].bits, choices.rounding));
    return levels;
}

// A colour's levels when each of its channels is a level widened back, which dithering keeps:
// 41,154,255 -> 5,38,31 in RGB565, rounded or truncated.
std::optional<RowConverter::Channels> RowConverter::exactLevels(const Channels& colour) const
{
    const Channels levels = nearestLevels(colour);
    for (int channel = 0; channel < 3; ++channel)
        if (widenChannel(static_cast<unsigned>(levels[channel]), channels[channel].bits) != colour[channel])
            return std::nullopt;
    return levels;
}

// The highest level of a channel whose widened value is at most `value`.
int RowConverter::levelAtOrBelow(int value, int channel) const
{
    const int bits = channels[channel].bits;
    int level = value >> (8 - bits);
    while (level > 0 && widenChannel(static_cast<unsigned>(level), bits) > value)
        --level;
    while (level < highest[channel] && widenChannel(static_cast<unsigned>(level + 1), bits) <= value)
        ++level;
    return level;
}

RowConverter::Channels RowConverter::colourOf(const std::uint8_t* pixel) const
{
    const int alpha = pixel[3];
    if (choices.keepAlpha || alpha == 255)
        return {pixel[0], pixel[1], pixel[2]};
    return {composite(pixel[0], alpha, redOf(choices.background)),
            composite(pixel[1], alpha, greenOf(choices.background)),
            composite(pixel[2], alpha, blueOf(choices.background))};
}

std::uint32_t RowConverter::pack(const Channels& levels) const
{
    return static_cast<std::uint32_t>(levels[0]) << channels[0].shift | static_cast<std::uint32_t>(levels[1]) << channels[1].shift |
           static_cast<std::uint32_t>(levels[2]) << channels[2].shift;
}

// Between the levels just below and just above the value, the upper one when the value's
// place between them passes the pixel's threshold; a value on a level stays there.
std::uint32_t RowConverter::orderedValue(const Channels& colour, std::uint32_t x) const
{
    const int threshold = 2 * Bayer8[rowIndex % 8][x % 8] + 1;   // in 1/128 of the gap
    Channels levels{};
    for (int channel = 0; channel < 3; ++channel) {
        const int level = levelAtOrBelow(colour[channel], channel);
        levels[channel] = level;
        if (level == highest[channel])
            continue;
        const int low = widenChannel(static_cast<unsigned>(level), channels[channel].bits);
        const int gap = widenChannel(static_cast<unsigned>(level + 1), channels[channel].bits) - low;
        if ((colour[channel] - low) * 128 > threshold * gap)
            ++levels[channel];
    }
    return pack(levels);
}

void RowConverter::diffuseRow(const std::uint8_t* rgba, std::uint32_t* values)
{
    constexpr int Unit = 4096;   // 1.0 of a channel's 0-255, so sixteenths of an error stay whole
    std::swap(thisRowError, nextRowError);
    std::fill(nextRowError.begin(), nextRowError.end(), 0);
    const bool rightToLeft = rowIndex % 2 == 1;
    const int step = rightToLeft ? -1 : 1;
    for (std::uint32_t i = 0; i < width; ++i) {
        const std::uint32_t x = rightToLeft ? width - 1 - i : i;
        if (transparent[x])
            continue;   // the key's value, and nothing to carry on from it
        const Channels colour = colourOf(rgba + std::size_t{x} * 4);
        // A colour a value holds exactly takes that value whatever error reached it, and
        // carries none on: a flat area or a drawn line keeps its colour amid a photo.
        if (const std::optional<Channels> exact = exactLevels(colour)) {
            values[x] = pack(*exact);
            continue;
        }
        Channels levels{};
        for (int channel = 0; channel < 3; ++channel) {
            const std::ptrdiff_t here = (static_cast<std::ptrdiff_t>(x) + 1) * 3 + channel;
            const int wanted = std::clamp(colour[channel] * Unit + thisRowError[here], 0, 255 * Unit);
            // The same rounding as an undithered pixel, from the value nearest the wanted one.
            const int value = std::clamp((wanted + Unit / 2) / Unit, 0, 255);
            levels[channel] = static_cast<int>(quantiseChannel(static_cast<std::uint32_t>(value), channels[channel].bits, choices.rounding));
            const int error = (wanted - widenChannel(static_cast<unsigned>(levels[channel]), channels[channel].bits) * Unit) / 16;
            const std::ptrdiff_t ahead = step * 3;
            thisRowError[here + ahead] += error * 7;
            nextRowError[here - ahead] += error * 3;
            nextRowError[here] += error * 5;
            nextRowError[here + ahead] += error;
        }
        values[x] = pack(levels);
    }
}

void RowConverter::convert(const std::uint8_t* rgba, std::uint32_t* values, std::uint8_t* alpha)
{
    for (std::uint32_t x = 0; x < width; ++x) {
        const std::uint8_t* pixel = rgba + std::size_t{x} * 4;
        transparent[x] = keyValue >= 0 && pixel[3] < 128;
        if (alpha != nullptr)
            alpha[x] = pixel[3];
    }
    if (choices.dithering == Dithering::Diffusion)
        diffuseRow(rgba, values);
    for (std::uint32_t x = 0; x < width; ++x) {
        if (transparent[x]) {
            values[x] = static_cast<std::uint32_t>(keyValue);
            continue;
        }
        if (choices.dithering == Dithering::Ordered)
            values[x] = orderedValue(colourOf(rgba + std::size_t{x} * 4), x);
        else if (choices.dithering == Dithering::None)
            values[x] = pack(nearestLevels(colourOf(rgba + std::size_t{x} * 4)));
        if (values[x] == keyValue)
            ++collisions;
    }
    ++rowIndex;
}
