// Bytes back into pixel values and the colours a panel shows: round trips through the
// encoder over every format, bytes worked by hand for each layout and order, and colours
// whose widening is worked by hand.
#include "picture/pixels/row_decoder.h"

#include "picture/pixels/row_encoder.h"

#include <gtest/gtest.h>

#include <array>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

using namespace std::string_literals;

namespace {

const PixelFormat& format(std::string_view name)
{
    const PixelFormat* found = findPixelFormat(name);
    if (found == nullptr)
        throw std::runtime_error("no format " + std::string(name));
    return *found;
}

std::vector<std::uint32_t> decoded(const PixelFormat& f, const std::string& bytes, std::uint32_t width, std::uint32_t rows)
{
    std::vector<std::uint32_t> values;
    decodeRows(f, bytes, width, rows, values);
    return values;
}

std::array<int, 4> shown(const PixelFormat& f, std::uint32_t value, const PanelColours& colours = {})
{
    std::array<std::uint8_t, 4> rgba{};
    const std::uint32_t values[] = {value};
    showValues(f, values, colours, rgba.data());
    return {rgba[0], rgba[1], rgba[2], rgba[3]};
}

}  // namespace

// Widths and heights that leave bytes, pairs and pages part full.
TEST(RowDecoderTest, EveryFormatComesBackFromItsEncoding)
{
    std::mt19937 random(7);
    for (const PixelFormat& f : pixelFormats()) {
        SCOPED_TRACE(std::string(f.name));
        for (const auto& [width, height] : {std::pair{13u, 11u}, std::pair{1u, 1u}, std::pair{8u, 16u}}) {
            SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height));
            const std::uint32_t mask = f.bitsPerPixel == 32 ? 0xFFFFFFFF : (std::uint32_t{1} << f.bitsPerPixel) - 1;
            std::vector<std::uint32_t> values(std::size_t{width} * height);
            for (std::uint32_t& value : values)
                value = random() & mask;
            std::string bytes;
            encodeRows(f, values, width, bytes);
            EXPECT_EQ(decoded(f, bytes, width, height), values);
        }
    }
}

TEST(RowDecoderTest, HandWorkedBytes)
{
    struct Case {
        const char* format;
        std::string bytes;
        std::uint32_t width, rows;
        std::vector<std::uint32_t> values;
    };
    const Case cases[] = {
        // Leftmost pixel in bit 7, or in bit 0; 0b10000001 0b01000000 for 10 pixels.
        {"mono-hlsb", "\x81\x40"s, 10, 1, {1, 0, 0, 0, 0, 0, 0, 1, 0, 1}},
        {"mono-hmsb", "\x81\x40"s, 10, 1, {1, 0, 0, 0, 0, 0, 0, 1, 0, 0}},
        // Pages: column 0 is 0b00000101, rows 0 and 2 lit with bit 0 on top, rows 7 and 5 with bit 7.
        // Column 1 is 0b10000000: row 7 lit, or row 0.
        {"mono-vlsb", "\x05\x80"s, 2, 8, {1, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1}},
        {"mono-vmsb", "\x05\x80"s, 2, 8, {0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 1, 0}},
        // 0b11100100: the first pixel in bits 0-1 for framebuf's GS2_HMSB.
        {"grey2", "\xE4"s, 4, 1, {0, 1, 2, 3}},
        {"grey4", "\xA5"s, 2, 1, {0xA, 0x5}},
        {"i4", "\x3C"s, 2, 1, {0x3, 0xC}},
        {"rgb444", "\xAB\xCD\xEF"s, 2, 1, {0xABC, 0xDEF}},
        // A last odd pixel takes two bytes.
        {"rgb444", "\x12\x30"s, 1, 1, {0x123}},
        {"rgb565be", "\xF8\x00"s, 1, 1, {0xF800}},
        {"rgb565le", "\xF8\x00"s, 1, 1, {0x00F8}},
        {"rgb666", "\xFC\x00\x04"s, 1, 1, {0xFC0004}},
        {"rgb888le", "\x01\x02\x03"s, 1, 1, {0x030201}},
        {"argb8888le", "\x01\x02\x03\x04"s, 1, 1, {0x04030201}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.format) + " " + std::to_string(c.width) + "x" + std::to_string(c.rows));
        EXPECT_EQ(decoded(format(c.format), c.bytes, c.width, c.rows), c.values);
    }
}

TEST(RowDecoderTest, FewerBytesThanTheRowsTakeAreRefused)
{
    EXPECT_THROW(decoded(format("rgb565be"), std::string(5, '\0'), 3, 1), std::invalid_argument);
    // 9 rows in pages take two pages.
    EXPECT_THROW(decoded(format("mono-vlsb"), std::string(4, '\0'), 4, 9), std::invalid_argument);
}

TEST(RowDecoderTest, ColoursAsThePanelShowsThem)
{
    const std::array<Color24, 2> twoColours = {makeColor24(10, 20, 30), makeColor24(200, 100, 50)};
    struct Case {
        const char* format;
        std::uint32_t value;
        PanelColours colours;
        std::array<int, 4> rgba;
    };
    const Case cases[] = {
        // Red 0b10110 repeated: 0b10110101; green 0b100000 -> 0b10000010; blue 0b00001 -> 0b00001000.
        {"rgb565be", 0b10110'100000'00001, {}, {181, 130, 8, 255}},
        {"rgb565be", 0b10110'100000'00001, {.palette = {}, .blueFirst = true}, {8, 130, 181, 255}},
        // RGB332 red 0b111, green 0b000, blue 0b11.
        {"rgb332", 0xE3, {}, {255, 0, 255, 255}},
        // The six bits at the top of each byte: 0b101010 -> 0b10101010.
        {"rgb666", 0xA8A8A8, {}, {170, 170, 170, 255}},
        {"rgb444", 0xF08, {}, {255, 0, 0x88, 255}},
        {"mono-hlsb", 1, {}, {255, 255, 255, 255}},
        {"mono-vlsb", 0, {}, {0, 0, 0, 255}},
        {"grey2", 1, {}, {85, 85, 85, 255}},
        {"grey4", 0x7, {}, {0x77, 0x77, 0x77, 255}},
        {"a4", 0x8, {}, {0, 0, 0, 0x88}},
        {"argb8888le", 0x80FF0000, {}, {255, 0, 0, 0x80}},
        {"argb8565le", 0x40'001F, {}, {0, 0, 255, 0x40}},
        {"i1", 1, {.palette = twoColours}, {200, 100, 50, 255}},
        // No palette, or an index past it: a grey level.
        {"i2", 2, {}, {170, 170, 170, 255}},
        {"i2", 3, {.palette = twoColours}, {255, 255, 255, 255}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.format) + " " + std::to_string(c.value));
        EXPECT_EQ(shown(format(c.format), c.value, c.colours), c.rgba);
    }
}

// Spectra 6 leaves code 4 unused; orange is ACeP's code 6.
TEST(RowDecoderTest, EPaperCodesShowTheirPanelsColours)
{
    const std::vector<Color24> spectra = coloursByCode(findPanelPalette("spectra6")->colours, 4);
    const std::vector<Color24> acep = coloursByCode(findPanelPalette("acep7")->colours, 4);
    EXPECT_EQ(shown(format("epaper4"), 5, {.palette = spectra}), (std::array{0, 0, 255, 255}));
    EXPECT_EQ(shown(format("epaper4"), 4, {.palette = spectra}), (std::array{0, 0, 0, 255}));
    EXPECT_EQ(shown(format("epaper4"), 6, {.palette = acep}), (std::array{255, 128, 0, 255}));
}
