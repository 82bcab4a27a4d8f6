// Pixel values into bytes, worked by hand for each layout and order, against the RGB565
// words' own byte order and LVGL's in-memory ARGB8888 and ARGB8565.
#include "picture/pixels/row_encoder.h"

#include "picture/forms/form_text.h"
#include "named_format.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <utility>
#include <vector>

namespace {

std::string hexOf(const std::string& bytes)
{
    std::string text;
    for (char byte : bytes) {
        if (!text.empty())
            text += ' ';
        appendHexDigits(text, static_cast<unsigned char>(byte), 2);
    }
    return text;
}

std::string encoded(const PixelFormat& f, const std::vector<std::uint32_t>& values, std::uint32_t width)
{
    std::string out;
    encodeRows(f, values, width, out);
    return hexOf(out);
}

// A picture of 0s with 1s at the `lit` places.
std::vector<std::uint32_t> litPixels(std::uint32_t width, std::uint32_t height, std::vector<std::pair<int, int>> lit)
{
    std::vector<std::uint32_t> values(std::size_t{width} * height, 0);
    for (auto [x, y] : lit)
        values[static_cast<std::size_t>(y) * width + x] = 1;
    return values;
}

}  // namespace

TEST(RowEncoderTest, OneBitLayouts)
{
    // An 8x8 checkerboard with (0, 0) dark; a 10x11 picture with (2, 5) and (9, 9) lit, whose
    // rows and pages do not fill their bytes.
    std::vector<std::pair<int, int>> board;
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            if ((x + y) % 2 == 1)
                board.emplace_back(x, y);
    const std::vector<std::pair<int, int>> two = {{2, 5}, {9, 9}};
    struct Case {
        std::string_view format;
        std::uint32_t width, height;
        const std::vector<std::pair<int, int>>& lit;
        std::string bytes;
    };
    const Case Cases[] = {
        // Rows, the leftmost pixel in bit 7: 0 1 0 1 0 1 0 1 -> 0x55.
        {"mono-hlsb", 8, 8, board, "55 AA 55 AA 55 AA 55 AA"},
        // Rows, the leftmost in bit 0.
        {"mono-hmsb", 8, 8, board, "AA 55 AA 55 AA 55 AA 55"},
        // Pages: column 0 is rows 1, 3, 5, 7 lit, bits 1, 3, 5, 7 with bit 0 on top.
        {"mono-vlsb", 8, 8, board, "AA 55 AA 55 AA 55 AA 55"},
        {"mono-vmsb", 8, 8, board, "55 AA 55 AA 55 AA 55 AA"},
        // Row 5 is bytes 10 and 11: x 2 is bit 5, or bit 2; row 9 is bytes 18 and 19: x 9 the
        // second byte's second pixel, bit 6, or bit 1.
        {"mono-hlsb", 10, 11, two, "00 00 00 00 00 00 00 00 00 00 20 00 00 00 00 00 00 00 00 40 00 00"},
        {"mono-hmsb", 10, 11, two, "00 00 00 00 00 00 00 00 00 00 04 00 00 00 00 00 00 00 00 02 00 00"},
        // Page 0 column 2 holds row 5; page 1 (rows 8-10, padded) column 9 holds row 9 in bit 1, or bit 6.
        {"mono-vlsb", 10, 11, two, "00 00 20 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 02"},
        {"mono-vmsb", 10, 11, two, "00 00 04 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 40"},
        {"i1", 3, 2, {{0, 0}, {1, 0}, {2, 0}, {0, 1}}, "E0 80"},
    };
    for (const Case& c : Cases) {
        SCOPED_TRACE(testing::Message() << c.format << " " << c.width << "x" << c.height);
        EXPECT_EQ(encoded(namedFormat(c.format), litPixels(c.width, c.height, c.lit), c.width), c.bytes);
    }
}

TEST(RowEncoderTest, TwoAndFourBitOrders)
{
    PixelFormat fourBitsFirstLow = namedFormat("grey4");
    fourBitsFirstLow.pixelOrder = PixelOrder::FirstInLowBits;
    struct Case {
        const PixelFormat& format;
        std::vector<std::uint32_t> values;
        std::string bytes;
    };
    const Case Cases[] = {
        // Levels 0 1 2 3 | 3: first in the low bits 11 10 01 00 = E4, then 03; first in the high bits 1B, C0.
        {namedFormat("grey2"), {0, 1, 2, 3, 3}, "E4 03"},
        {namedFormat("i2"), {0, 1, 2, 3, 3}, "1B C0"},
        {namedFormat("a2"), {3, 0, 0, 0, 1}, "C0 40"},
        {namedFormat("grey4"), {0x1, 0x2, 0x3}, "12 30"},
        {namedFormat("epaper4"), {0x6, 0x1, 0x0, 0x4}, "61 04"},
        {fourBitsFirstLow, {0x1, 0x2, 0x3}, "21 03"},
        // Bits above the pixel's stay out of its neighbours: 7 in 2 bits is 3.
        {namedFormat("i2"), {7, 0, 0, 0}, "C0"},
        {namedFormat("grey4"), {0x1F, 0x0}, "F0"},
    };
    for (const Case& c : Cases) {
        SCOPED_TRACE(testing::Message() << c.format.name << " " << c.bytes);
        EXPECT_EQ(encoded(c.format, c.values, static_cast<std::uint32_t>(c.values.size())), c.bytes);
    }
}

TEST(RowEncoderTest, WholeBytePixelsInTheirByteOrder)
{
    struct Case {
        std::string_view format;
        std::vector<std::uint32_t> values;
        std::string bytes;
    };
    const Case Cases[] = {
        {"rgb332", {0xE0, 0x1C, 0x1FF}, "E0 1C FF"},
        {"grey8", {0, 128, 255}, "00 80 FF"},
        {"rgb565be", {0xF800, 0x12345}, "F8 00 23 45"},
        {"rgb565le", {0xF800, 0x12345}, "00 F8 45 23"},
        // ILI9488 over SPI: red 63, green 21, blue 1 each at the top of its byte: FC 54 04.
        {"rgb666", {63u << 18 | 21u << 10 | 1u << 2}, "FC 54 04"},
        {"rgb888be", {0x123456}, "12 34 56"},
        // LVGL's lv_color_t is blue, green, red in memory; lv_color32_t adds alpha after red.
        {"rgb888le", {0x123456}, "56 34 12"},
        {"xrgb8888le", {0x00123456}, "56 34 12 00"},
        {"argb8888le", {0x80FF4010, 0xFF000000}, "10 40 FF 80 00 00 00 FF"},
        // LVGL's ARGB8565: the RGB565 word little-endian, then alpha.
        {"argb8565le", {0x80F81F}, "1F F8 80"},
        // Two 12-bit pixels in three bytes, R1G1 B1R2 G2B2; a last odd one in two, padded.
        {"rgb444", {0xABC, 0xDEF, 0x123}, "AB CD EF 12 30"},
        {"rgb444", {0xFABC}, "AB C0"},
    };
    for (const Case& c : Cases) {
        SCOPED_TRACE(testing::Message() << c.format << " " << c.bytes);
        EXPECT_EQ(encoded(namedFormat(c.format), c.values, static_cast<std::uint32_t>(c.values.size())), c.bytes);
    }
}

TEST(RowEncoderTest, EveryRgb565WordInBothByteOrders)
{
    std::vector<std::uint32_t> words(0x10000);
    std::string highFirst;
    std::string lowFirst;
    for (std::uint32_t word = 0; word < words.size(); ++word) {
        words[word] = word;
        const char high = static_cast<char>(word >> 8);
        const char low = static_cast<char>(word & 0xFF);
        highFirst += {high, low};
        lowFirst += {low, high};
    }
    std::string big;
    std::string little;
    encodeRows(namedFormat("rgb565be"), words, 256, big);
    encodeRows(namedFormat("rgb565le"), words, 256, little);
    EXPECT_TRUE(big == highFirst);
    EXPECT_TRUE(little == lowFirst);
}

TEST(RowEncoderTest, BandsAppendedOneAfterAnotherMakeThePicture)
{
    // 5x19 in pages: bands of 8, 8 and 3 rows give what the whole picture gives at once.
    constexpr std::uint32_t Width = 5;
    constexpr std::uint32_t Height = 19;
    std::vector<std::uint32_t> values(Width * Height);
    for (std::uint32_t at = 0; at < values.size(); ++at)
        values[at] = (at * 7 + at / 3) % 2;
    for (std::string_view name : {"mono-vlsb", "mono-vmsb", "mono-hlsb", "rgb444"}) {
        SCOPED_TRACE(name);
        const PixelFormat& f = namedFormat(name);
        std::string whole = "kept";
        encodeRows(f, values, Width, whole);
        std::string banded = "kept";
        for (std::uint32_t top = 0; top < Height; top += 8) {
            const std::uint32_t rows = std::min<std::uint32_t>(8, Height - top);
            encodeRows(f, std::span(values).subspan(top * Width, rows * Width), Width, banded);
        }
        EXPECT_EQ(hexOf(banded), hexOf(whole));
        EXPECT_EQ(whole.size(), 4 + *pictureBytes(f, {Width, Height}, UINT64_MAX));
        EXPECT_EQ(whole.substr(0, 4), "kept");
    }
}

TEST(RowEncoderTest, EveryFormatFillsItsStrides)
{
    // 13x10 of all-ones pixels, so a missed byte shows as 0 and an extra one moves the size.
    constexpr std::uint32_t Width = 13;
    constexpr std::uint32_t Height = 10;
    const std::vector<std::uint32_t> values(Width * Height, 0xFFFFFFFF);
    for (const PixelFormat& f : pixelFormats()) {
        SCOPED_TRACE(f.name);
        std::string out;
        encodeRows(f, values, Width, out);
        ASSERT_EQ(out.size(), *pictureBytes(f, {Width, Height}, UINT64_MAX));
        // The first byte is all pixel bits: only padding, at the end of a row or page, may be 0.
        EXPECT_EQ(static_cast<unsigned char>(out[0]), 0xFF);
    }
}

TEST(RowEncoderTest, RefusesAPixelSizeItCannotPack)
{
    PixelFormat threeBits = namedFormat("i2");
    threeBits.bitsPerPixel = 3;
    std::string out = "kept";
    EXPECT_THROW(encodeRows(threeBits, std::vector<std::uint32_t>(8, 1), 8, out), std::invalid_argument);
    EXPECT_EQ(out, "kept");
}
