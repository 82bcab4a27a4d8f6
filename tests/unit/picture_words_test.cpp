// Pixels into words: the same word as the picker's wildcards, alpha composited, kept or
// keyed, byte-independent channel order, and dithering judged by its properties.
#include "picture/pixels/pixel_words.h"

#include "colour/formats.h"
#include "colour/readout.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

namespace {

const PixelFormat& Rgb565 = *findPixelFormat("rgb565be");

std::vector<std::uint16_t> convertRows(const ColourChoices& choices, std::uint32_t width, const std::vector<std::uint8_t>& rgba)
{
    RowConverter converter(choices, Rgb565, width);
    const std::size_t rows = rgba.size() / (std::size_t{width} * 4);
    std::vector<std::uint32_t> values(std::size_t{width} * rows);
    for (std::size_t y = 0; y < rows; ++y)
        converter.convert(rgba.data() + y * width * 4, values.data() + y * width, nullptr);
    return {values.begin(), values.end()};
}

// Packs colours as RGBA bytes with full alpha, so that neither background nor key plays a part in
// the word.
std::vector<std::uint8_t> opaque(const std::vector<Color24>& colours)
{
    std::vector<std::uint8_t> rgba;
    for (Color24 colour : colours)
        rgba.insert(rgba.end(), {static_cast<std::uint8_t>(redOf(colour)), static_cast<std::uint8_t>(greenOf(colour)),
                                 static_cast<std::uint8_t>(blueOf(colour)), 255});
    return rgba;
}

}  // namespace

TEST(PixelWordsTest, EveryPixelHasThePickersWordForItsColour)
{
    // A spread of colours through the cube, each channel stepping by 17 plus an odd offset so
    // both sides of every rounding edge come up.
    std::vector<Color24> colours;
    // 16 reds, 11 greens and 9 blues make 1584 colours, converted below as one single row.
    for (int r = 0; r < 256; r += 17)
        for (int g = 3; g < 256; g += 23)
            for (int b = 5; b < 256; b += 29)
                colours.push_back(makeColor24(r, g, b));
    for (WordRounding rounding : {WordRounding::Nearest, WordRounding::Truncate}) {
        ColourChoices choices;
        choices.rounding = rounding;
        const std::vector<std::uint16_t> words =
            convertRows(choices, static_cast<std::uint32_t>(colours.size()), opaque(colours));
        // The picker has a wildcard for each rounding, and the pair must match the converter's
        // setting, or the words differ wherever the two roundings do.
        const char* wildcard = rounding == WordRounding::Nearest ? "[H-16bW]" : "[H-T16bW]";
        for (std::size_t index = 0; index < colours.size(); ++index) {
            const std::string picker = expandTemplate(wildcard, computeReadout(colours[index]));
            // The wildcard expands to hexadecimal text, read back here as a number. FAIL ends the
            // test at the first difference instead of reporting hundreds.
            if (std::strtol(picker.c_str(), nullptr, 16) != words[index])
                FAIL() << "colour " << colours[index] << " " << wildcard << " " << picker << ", picture " << words[index];
        }
    }
}

TEST(PixelWordsTest, ChannelOrderAndRounding)
{
    // Hand-worked: 255,31,0 has green 7.66 of 63: 8 rounded, 31 >> 2 = 7 truncated; 0,0,200
    // has blue 24.3 of 31: 24 rounded, but 200 >> 3 = 25 with its low bits dropped.
    struct Case { Color24 colour; bool bgr; WordRounding rounding; std::uint16_t word; };
    // The words put together: 31 << 11 is F800, and green 8 << 5 = 0100 makes it F900, while green
    // 7 << 5 = 00E0 makes it F8E0. With blue first, red moves to the low five bits, 0100 + 1F =
    // 011F, and a truncated blue of 25 << 11 gives C800.
    const Case cases[] = {
        {makeColor24(255, 31, 0), false, WordRounding::Nearest, 0xF900},
        {makeColor24(255, 31, 0), false, WordRounding::Truncate, 0xF8E0},
        {makeColor24(255, 31, 0), true, WordRounding::Nearest, 0x011F},
        {makeColor24(0, 0, 200), false, WordRounding::Nearest, 0x0018},
        {makeColor24(0, 0, 200), true, WordRounding::Truncate, 0xC800},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.colour);
        ColourChoices choices;
        choices.blueFirst = c.bgr;
        choices.rounding = c.rounding;
        EXPECT_EQ(convertRows(choices, 1, opaque({c.colour}))[0], c.word);
    }
}

TEST(PixelWordsTest, ChannelsTakeTheFormatsBitsAndPlaces)
{
    // 200,100,50 worked by hand. RGB332 rounded: red 7 * 200 / 255 = 5.49 -> 5, green 2.75 -> 3,
    // blue 3 * 50 / 255 = 0.59 -> 1; truncated: 200 >> 5 = 6, 100 >> 5 = 3, 50 >> 6 = 0.
    // RGB888 keeps each channel whole; RGB666 puts each 6-bit level at the top of its byte:
    // rounded 63 * 200 / 255 = 49.4 -> 49, 24.7 -> 25, 12.4 -> 12; truncated 50, 25, 12.
    struct Case { const char* format; WordRounding rounding; bool bgr; std::uint32_t value; };
    const Case cases[] = {
        {"rgb332", WordRounding::Nearest, false, 5u << 5 | 3u << 2 | 1u},
        {"rgb332", WordRounding::Truncate, false, 6u << 5 | 3u << 2 | 0u},
        {"rgb888be", WordRounding::Nearest, false, 0xC86432},
        {"rgb888le", WordRounding::Truncate, true, 0x3264C8},
        {"rgb666", WordRounding::Nearest, false, 49u << 18 | 25u << 10 | 12u << 2},
        {"rgb666", WordRounding::Truncate, false, 50u << 18 | 25u << 10 | 12u << 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.format) + (c.rounding == WordRounding::Nearest ? " rounded" : " truncated"));
        ColourChoices choices;
        choices.rounding = c.rounding;
        choices.blueFirst = c.bgr;
        RowConverter converter(choices, *findPixelFormat(c.format), 1);
        const std::uint8_t pixel[] = {200, 100, 50, 255};
        std::uint32_t value = 0;
        converter.convert(pixel, &value, nullptr);
        EXPECT_EQ(value, c.value);
    }
}

TEST(PixelWordsTest, AlphaCompositedKeptOrKeyed)
{
    const Color24 white = makeColor24(255, 255, 255);
    const Color24 magenta = makeColor24(255, 0, 255);
    struct Case { const char* what; std::vector<std::uint8_t> pixel; Color24 background; bool keep; bool keyed; std::uint16_t word; std::uint8_t alpha; };
    // Half-covered red over white: (255*128 + 255*127)/255 = 255 red, 127 green and blue,
    // words 31, 127*63/255 = 31.4 -> 31, 127*31/255 = 15.4 -> 15.
    const Case cases[] = {
        {"opaque stays", {10, 200, 30, 255}, white, false, false, 0x0E24, 255},
        {"clear over black is black", {200, 200, 200, 0}, 0, false, false, 0x0000, 0},
        {"clear over white is white", {200, 200, 200, 0}, white, false, false, 0xFFFF, 0},
        {"half red over white", {255, 0, 0, 128}, white, false, false, 0xFBEF, 128},
        {"alpha kept, colour as it is", {255, 0, 0, 128}, white, true, false, 0xF800, 128},
        {"clear takes the key", {10, 200, 30, 127}, 0, false, true, 0xF81F, 127},
        {"more than half covered is composited", {255, 0, 0, 128}, 0, false, true, 0x8000, 128},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ColourChoices choices;
        choices.background = c.background;
        choices.keepAlpha = c.keep;
        if (c.keyed)
            choices.key = magenta;
        RowConverter converter(choices, Rgb565, 1);
        std::uint32_t word = 0;
        std::uint8_t alpha = 0;
        converter.convert(c.pixel.data(), &word, c.keep ? &alpha : nullptr);
        EXPECT_EQ(word, c.word);
        if (c.keep) {
            EXPECT_EQ(alpha, c.alpha);
        }
    }
}

TEST(PixelWordsTest, OpaquePixelsOnTheKeysWordAreCounted)
{
    ColourChoices choices;
    choices.key = makeColor24(255, 0, 255);
    // 252,1,252 rounds to the key's word (31, 0, 31); the clear pixel has it on purpose.
    const std::vector<std::uint8_t> rgba = {252, 1, 252, 255, 0, 0, 0, 0, 255, 0, 255, 255, 0, 0, 0, 255};
    RowConverter converter(choices, Rgb565, 4);
    std::uint32_t words[4];
    converter.convert(rgba.data(), words, nullptr);
    EXPECT_EQ(converter.keyCollisions(), 2u);
}

TEST(PixelWordsTest, ExactPicturesComeOutUnchangedInEveryMode)
{
    // Every pixel a widened word: each mode must give those words back, with no noise.
    constexpr std::uint32_t Width = 37;
    constexpr std::uint32_t Height = 9;
    std::vector<Color24> colours;
    std::vector<std::uint16_t> expected;
    for (std::uint32_t index = 0; index < Width * Height; ++index) {
        // The product wraps at 32 bits, which is well defined for unsigned numbers, and its upper
        // half is the word: index 0 gives 0000, index 1 gives 9E37. This scatters the 333 words
        // over the whole range without a random source.
        const std::uint16_t word = static_cast<std::uint16_t>(index * 2654435761u >> 16);
        expected.push_back(word);
        colours.push_back(widenRgb565(word));
    }
    // A widened word lies exactly on a level, so there is no error to spread and neither rounding
    // may shift it. Dithering that added its pattern regardless would fail here.
    for (Dithering dithering : {Dithering::None, Dithering::Ordered, Dithering::Diffusion})
        for (WordRounding rounding : {WordRounding::Nearest, WordRounding::Truncate}) {
            SCOPED_TRACE(static_cast<int>(dithering) * 2 + static_cast<int>(rounding));
            ColourChoices choices;
            choices.dithering = dithering;
            choices.rounding = rounding;
            EXPECT_EQ(convertRows(choices, Width, opaque(colours)), expected);
        }
}

TEST(PixelWordsTest, DiffusionKeepsAnExactPixelAndCarriesNoErrorOn)
{
    // Worked by hand, truncating, one row: 7 >> 3 is level 0, widened 0, so 7/16 of an error
    // of 7 (3.06) reaches the next pixel. Black is a word's colour and stays 0x0000; had it
    // carried that error on, the last red would see 7 + 1.34, round to 8 and take level 1
    // (0x0800). 247 is level 30 widened (240 | 7); with the 3.06 it would round to 250 and
    // take level 31 (0xF800).
    struct Case { const char* what; std::vector<Color24> row; std::vector<std::uint16_t> words; };
    const Case cases[] = {
        {"black between reds", {makeColor24(7, 0, 0), makeColor24(0, 0, 0), makeColor24(7, 0, 0)}, {0x0000, 0x0000, 0x0000}},
        {"level 30 after an error", {makeColor24(7, 0, 0), makeColor24(247, 0, 0)}, {0x0000, 0xF000}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ColourChoices choices;
        choices.dithering = Dithering::Diffusion;
        choices.rounding = WordRounding::Truncate;
        EXPECT_EQ(convertRows(choices, static_cast<std::uint32_t>(c.row.size()), opaque(c.row)), c.words);
    }
}

TEST(PixelWordsTest, DitheringKeepsExactPixelsAmidRandomOnes)
{
    // Half the pixels a widened word, half any colour: the noise around each exact pixel
    // must never move it off its word, in either channel order or rounding.
    constexpr std::uint32_t Width = 61;
    constexpr std::uint32_t Height = 47;
    std::mt19937 random(1486);
    std::vector<Color24> colours;
    std::vector<bool> exact;
    for (std::uint32_t index = 0; index < Width * Height; ++index) {
        const std::uint32_t value = random();
        exact.push_back((value & 1) != 0);
        colours.push_back(exact.back() ? widenRgb565(value >> 16) : static_cast<Color24>(value >> 8 & 0xFFFFFF));
    }
    for (Dithering dithering : {Dithering::Ordered, Dithering::Diffusion})
        for (WordRounding rounding : {WordRounding::Nearest, WordRounding::Truncate})
            for (bool blueFirst : {false, true}) {
                SCOPED_TRACE(std::string(dithering == Dithering::Ordered ? "ordered" : "diffusion") +
                             (rounding == WordRounding::Nearest ? " rounded" : " truncated") + (blueFirst ? " bgr" : " rgb"));
                ColourChoices choices;
                choices.dithering = dithering;
                choices.rounding = rounding;
                choices.blueFirst = blueFirst;
                const std::vector<std::uint16_t> words = convertRows(choices, Width, opaque(colours));
                int changed = 0;
                for (std::size_t at = 0; at < words.size(); ++at)
                    if (exact[at] && words[at] != pixelWord(colours[at], rounding, blueFirst))
                        ++changed;
                EXPECT_EQ(changed, 0);
            }
}

TEST(PixelWordsTest, DitheringKeepsEachBlocksAverageOnASmoothGradient)
{
    // A gradient that creeps slowly across levels: undithered it bands, dithered each 8x8
    // block of the widened output averages within one level of the input's average.
    constexpr std::uint32_t Width = 256;
    // Green is at most 127 + 31 = 158, so each channel stays within a byte.
    constexpr std::uint32_t Height = 32;
    std::vector<Color24> colours;
    for (std::uint32_t y = 0; y < Height; ++y)
        for (std::uint32_t x = 0; x < Width; ++x)
            colours.push_back(makeColor24(static_cast<int>(x), static_cast<int>(x / 2 + y), static_cast<int>(255 - x)));
    for (Dithering dithering : {Dithering::Ordered, Dithering::Diffusion}) {
        SCOPED_TRACE(static_cast<int>(dithering));
        ColourChoices choices;
        choices.dithering = dithering;
        // The picture is converted in one go and only then judged by blocks. Diffusion pushes
        // error across block edges, so a block's average may be a little off, and a whole level is
        // allowed.
        const std::vector<std::uint16_t> words = convertRows(choices, Width, opaque(colours));
        for (std::uint32_t top = 0; top < Height; top += 8)
            for (std::uint32_t left = 0; left < Width; left += 8) {
                double input[3] = {}, output[3] = {};
                for (std::uint32_t y = top; y < top + 8; ++y)
                    for (std::uint32_t x = left; x < left + 8; ++x) {
                        const Color24 in = colours[y * Width + x];
                        // Widened back to eight bits a channel, so that input and output are
                        // summed on the same scale.
                        const Color24 out = widenRgb565(words[y * Width + x]);
                        input[0] += redOf(in), input[1] += greenOf(in), input[2] += blueOf(in);
                        output[0] += redOf(out), output[1] += greenOf(out), output[2] += blueOf(out);
                    }
                // One level is 255 / 31 = 8.2 for red and blue and 255 / 63 = 4.0 for green, which
                // has a bit more. The sums are over 64 pixels, hence the division by 64 in the
                // comparison.
                const double step[3] = {255.0 / 31, 255.0 / 63, 255.0 / 31};
                for (int channel = 0; channel < 3; ++channel)
                    if (std::abs(input[channel] - output[channel]) / 64 > step[channel])
                        FAIL() << "block " << left << "," << top << " channel " << channel << ": in "
                               << input[channel] / 64 << ", out " << output[channel] / 64;
            }
    }
}

TEST(PixelWordsTest, OrderedDitheringFollowsTheBayerMatrixInEveryFormat)
{
    // The classic 8x8 Bayer matrix, row by row. A cell goes to the upper level when the
    // value's place in the gap, times 128, passes 2 * cell + 1 times the gap; worked by hand:
    // RGB332's blue, 128 between 85 and 170: 43 * 128 > (2b + 1) * 85 for b up to 31.
    // RGB565's red, 134 between 132 (16) and 140 (17): 2 * 128 > (2b + 1) * 8 for b up to 15.
    // RGB444's green, 132 between 119 (7) and 136 (8): 13 * 128 > (2b + 1) * 17 for b up to 48.
    constexpr int Bayer[8][8] = {
        {0, 32, 8, 40, 2, 34, 10, 42},  {48, 16, 56, 24, 50, 18, 58, 26}, {12, 44, 4, 36, 14, 46, 6, 38},
        {60, 28, 52, 20, 62, 30, 54, 22}, {3, 35, 11, 43, 1, 33, 9, 41},  {51, 19, 59, 27, 49, 17, 57, 25},
        {15, 47, 7, 39, 13, 45, 5, 37}, {63, 31, 55, 23, 61, 29, 53, 21},
    };
    struct Case {
        const char* format;
        std::array<std::uint8_t, 3> colour;
        int highestCellUp;
        std::uint32_t lower;
        std::uint32_t upper;
    };
    const Case cases[] = {
        {"rgb332", {0, 0, 128}, 31, 1, 2},
        {"rgb565be", {134, 0, 0}, 15, 16u << 11, 17u << 11},
        {"rgb444", {0, 132, 0}, 48, 7u << 4, 8u << 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.format);
        ColourChoices choices;
        choices.dithering = Dithering::Ordered;
        RowConverter converter(choices, *findPixelFormat(c.format), 8);
        std::vector<std::uint8_t> row;
        for (int x = 0; x < 8; ++x)
            row.insert(row.end(), {c.colour[0], c.colour[1], c.colour[2], 255});
        for (int y = 0; y < 8; ++y) {
            std::array<std::uint32_t, 8> values{};
            converter.convert(row.data(), values.data(), nullptr);
            for (int x = 0; x < 8; ++x)
                EXPECT_EQ(values[x], Bayer[y][x] <= c.highestCellUp ? c.upper : c.lower) << "at " << x << "," << y;
        }
    }
}
