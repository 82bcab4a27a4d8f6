#include "picture/pixels/pixel_words.h"

#include <algorithm>

namespace {

constexpr int Bits[3] = {5, 6, 5};
constexpr int Maximum[3] = {31, 63, 31};

constexpr int Bayer8[8][8] = {
    {0, 32, 8, 40, 2, 34, 10, 42},  {48, 16, 56, 24, 50, 18, 58, 26}, {12, 44, 4, 36, 14, 46, 6, 38},
    {60, 28, 52, 20, 62, 30, 54, 22}, {3, 35, 11, 43, 1, 33, 9, 41},  {51, 19, 59, 27, 49, 17, 57, 25},
    {15, 47, 7, 39, 13, 45, 5, 37}, {63, 31, 55, 23, 61, 29, 53, 21},
};

// The highest level of a channel whose widened value is at most `value`.
int levelAtOrBelow(int value, int channel)
{
    int level = value >> (8 - Bits[channel]);
    while (level > 0 && widenChannel(static_cast<unsigned>(level), Bits[channel]) > value)
        --level;
    while (level < Maximum[channel] && widenChannel(static_cast<unsigned>(level + 1), Bits[channel]) <= value)
        ++level;
    return level;
}

// A colour's levels when each of its channels is a level widened back, which dithering keeps:
// 41,154,255 -> 5,38,31, rounded or truncated.
std::optional<std::array<int, 3>> exactLevels(const std::array<int, 3>& colour, WordRounding rounding)
{
    std::array<int, 3> levels{};
    for (int channel = 0; channel < 3; ++channel) {
        levels[channel] = narrowChannel(colour[channel], Maximum[channel], rounding);
        if (widenChannel(static_cast<unsigned>(levels[channel]), Bits[channel]) != colour[channel])
            return std::nullopt;
    }
    return levels;
}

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

RowConverter::RowConverter(const ColourChoices& choices, std::uint32_t width) : choices(choices), width(width)
{
    if (choices.key)
        keyWord = pixelWord(*choices.key, choices.rounding, choices.blueFirst);
    if (choices.dithering == Dithering::Diffusion) {
        thisRowError.assign((std::size_t{width} + 2) * 3, 0);
        nextRowError.assign((std::size_t{width} + 2) * 3, 0);
    }
    transparent.assign(width, false);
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

std::uint16_t RowConverter::pack(const Channels& levels) const
{
    const int first = choices.blueFirst ? levels[2] : levels[0];
    const int last = choices.blueFirst ? levels[0] : levels[2];
    return static_cast<std::uint16_t>(first << 11 | levels[1] << 5 | last);
}

// Between the levels just below and just above the value, the upper one when the value's
// place between them passes the pixel's threshold; a value on a level stays there.
std::uint16_t RowConverter::orderedWord(const Channels& colour, std::uint32_t x) const
{
    const int threshold = 2 * Bayer8[rowIndex % 8][x % 8] + 1;   // in 1/128 of the gap
    Channels levels{};
    for (int channel = 0; channel < 3; ++channel) {
        const int level = levelAtOrBelow(colour[channel], channel);
        levels[channel] = level;
        if (level == Maximum[channel])
            continue;
        const int low = widenChannel(static_cast<unsigned>(level), Bits[channel]);
        const int gap = widenChannel(static_cast<unsigned>(level + 1), Bits[channel]) - low;
        if ((colour[channel] - low) * 128 > threshold * gap)
            ++levels[channel];
    }
    return pack(levels);
}

void RowConverter::diffuseRow(const std::uint8_t* rgba, std::uint16_t* words)
{
    constexpr int Unit = 4096;   // 1.0 of a channel's 0-255, so sixteenths of an error stay whole
    std::swap(thisRowError, nextRowError);
    std::fill(nextRowError.begin(), nextRowError.end(), 0);
    const bool rightToLeft = rowIndex % 2 == 1;
    const int step = rightToLeft ? -1 : 1;
    for (std::uint32_t i = 0; i < width; ++i) {
        const std::uint32_t x = rightToLeft ? width - 1 - i : i;
        if (transparent[x])
            continue;   // the key's word, and nothing to carry on from it
        const Channels colour = colourOf(rgba + std::size_t{x} * 4);
        // A colour a word holds exactly takes that word whatever error reached it, and
        // carries none on: a flat area or a drawn line keeps its colour amid a photo.
        if (const std::optional<Channels> exact = exactLevels(colour, choices.rounding)) {
            words[x] = pack(*exact);
            continue;
        }
        Channels levels{};
        for (int channel = 0; channel < 3; ++channel) {
            const std::ptrdiff_t here = (static_cast<std::ptrdiff_t>(x) + 1) * 3 + channel;
            const int wanted = std::clamp(colour[channel] * Unit + thisRowError[here], 0, 255 * Unit);
            // The same rounding as an undithered pixel, from the value nearest the wanted one.
            const int value = std::clamp((wanted + Unit / 2) / Unit, 0, 255);
            levels[channel] = narrowChannel(value, Maximum[channel], choices.rounding);
            const int error = (wanted - widenChannel(static_cast<unsigned>(levels[channel]), Bits[channel]) * Unit) / 16;
            const std::ptrdiff_t ahead = step * 3;
            thisRowError[here + ahead] += error * 7;
            nextRowError[here - ahead] += error * 3;
            nextRowError[here] += error * 5;
            nextRowError[here + ahead] += error;
        }
        words[x] = pack(levels);
    }
}

void RowConverter::convert(const std::uint8_t* rgba, std::uint16_t* words, std::uint8_t* alpha)
{
    for (std::uint32_t x = 0; x < width; ++x) {
        const std::uint8_t* pixel = rgba + std::size_t{x} * 4;
        transparent[x] = keyWord >= 0 && pixel[3] < 128;
        if (alpha != nullptr)
            alpha[x] = pixel[3];
    }
    if (choices.dithering == Dithering::Diffusion)
        diffuseRow(rgba, words);
    for (std::uint32_t x = 0; x < width; ++x) {
        if (transparent[x]) {
            words[x] = static_cast<std::uint16_t>(keyWord);
            continue;
        }
        if (choices.dithering == Dithering::Ordered) {
            words[x] = orderedWord(colourOf(rgba + std::size_t{x} * 4), x);
        } else if (choices.dithering == Dithering::None) {
            const Channels colour = colourOf(rgba + std::size_t{x} * 4);
            words[x] = static_cast<std::uint16_t>(
                pixelWord(makeColor24(colour[0], colour[1], colour[2]), choices.rounding, choices.blueFirst));
        }
        if (words[x] == keyWord)
            ++collisions;
    }
    ++rowIndex;
}
