// The format table against the libraries that define each format, and the sizes computed
// from a descriptor, with the refusal of a picture too large to hold.
#include "picture/pixels/pixel_format.h"
#include "named_format.h"

#include <gtest/gtest.h>

#include <set>

namespace {

// Gathers a format's six channel descriptors by value, so the table-wide test can put them all
// through the same checks. Channels the format lacks are in the list too, so a caller has to skip
// those that are not present().
std::vector<PixelChannel> channelsOf(const PixelFormat& f)
{
    return {f.red, f.green, f.blue, f.alpha, f.grey, f.index};
}

}  // namespace

// Walks the whole table, so a newly added format is checked without touching this test. For each
// format, the masks of the channels seen so far build up in one 32-bit word.
TEST(PixelFormatTest, EveryChannelFitsItsPixelAndNoneOverlaps)
{
    std::set<std::string_view> names;
    for (const PixelFormat& f : pixelFormats()) {
        SCOPED_TRACE(f.name);
        EXPECT_TRUE(names.insert(f.name).second) << "named twice";
        // Compares addresses, not contents: the lookup must hand back the table's own entry.
        EXPECT_EQ(findPixelFormat(f.name), &f);
        std::uint32_t used = 0;
        for (const PixelChannel& channel : channelsOf(f)) {
            if (!channel.present())
                continue;
            // bits + shift is one past the channel's highest bit. RGB565's red, 5 bits at shift
            // 11, gives 16 and just fits a 16-bit pixel.
            EXPECT_LE(channel.bits + channel.shift, f.bitsPerPixel);
            // Has to come before the mask is merged below, or every channel would collide with
            // itself.
            EXPECT_EQ(used & channel.mask(), 0u);
            used |= channel.mask();
        }
        EXPECT_NE(used, 0u);
        EXPECT_TRUE(f.layout == PixelLayout::Rows || f.bitsPerPixel == 1) << "pages hold 1-bit pixels";
    }
    EXPECT_EQ(findPixelFormat("rgb565"), nullptr) << "a 16-bit name says its byte order";
}

// Formats without an LVGL code are expected to hold 0, and those without a framebuf constant an
// empty name.
TEST(PixelFormatTest, LibrariesCodesAndNames)
{
    struct Case {
        std::string_view name;
        int bitsPerPixel;
        std::uint8_t lvgl9;
        std::string_view framebuf;
    };
    // LVGL 9's lv_color_format_t (src/misc/lv_color.h) and MicroPython's framebuf constants.
    constexpr Case Cases[] = {
        {"mono-vlsb", 1, 0, "MONO_VLSB"}, {"mono-vmsb", 1, 0, ""}, {"mono-hlsb", 1, 0, "MONO_HLSB"},
        {"mono-hmsb", 1, 0, "MONO_HMSB"}, {"grey2", 2, 0, "GS2_HMSB"}, {"grey4", 4, 0, "GS4_HMSB"},
        {"grey8", 8, 0x06, "GS8"}, {"i1", 1, 0x07, ""}, {"i2", 2, 0x08, ""}, {"i4", 4, 0x09, ""},
        {"i8", 8, 0x0A, ""}, {"a1", 1, 0x0B, ""}, {"a2", 2, 0x0C, ""}, {"a4", 4, 0x0D, ""}, {"a8", 8, 0x0E, ""},
        {"rgb332", 8, 0, ""}, {"rgb444", 12, 0, ""}, {"rgb565be", 16, 0x1B, ""}, {"rgb565le", 16, 0x12, "RGB565"},
        {"rgb666", 24, 0, ""}, {"rgb888be", 24, 0, ""}, {"rgb888le", 24, 0x0F, ""}, {"xrgb8888le", 32, 0x11, ""},
        {"argb8888le", 32, 0x10, ""}, {"argb8565le", 24, 0x13, ""}, {"epaper4", 4, 0, ""},
    };
    // The loop below only visits formats listed here; the equal count makes a format added to the
    // table without a row fail.
    EXPECT_EQ(pixelFormats().size(), std::size(Cases));
    for (const Case& c : Cases) {
        SCOPED_TRACE(c.name);
        const PixelFormat& f = namedFormat(c.name);
        EXPECT_EQ(f.bitsPerPixel, c.bitsPerPixel);
        EXPECT_EQ(f.lvgl9Code, c.lvgl9);
        EXPECT_EQ(f.framebufName, c.framebuf);
    }
}

// A palette has 2 to the power of the pixel's bits, so epaper4 has 16 colours; formats that are
// not indexed report 0. Whole bytes depends on the pixel's size: 24 bits pass, 12 do not.
TEST(PixelFormatTest, PropertiesOfTheDescription)
{
    struct Case {
        std::string_view name;
        bool indexed;
        std::uint32_t colours;
        bool alpha;
        bool wholeBytes;
    };
    constexpr Case Cases[] = {
        {"i1", true, 2, false, false},     {"i2", true, 4, false, false},      {"i4", true, 16, false, false},
        {"i8", true, 256, false, true},    {"epaper4", true, 16, false, false}, {"a4", false, 0, true, false},
        {"argb8565le", false, 0, true, true}, {"rgb565le", false, 0, false, true}, {"rgb444", false, 0, false, false},
        {"mono-vlsb", false, 0, false, false},
    };
    for (const Case& c : Cases) {
        SCOPED_TRACE(c.name);
        const PixelFormat& f = namedFormat(c.name);
        EXPECT_EQ(f.isIndexed(), c.indexed);
        EXPECT_EQ(f.paletteColours(), c.colours);
        EXPECT_EQ(f.hasAlpha(), c.alpha);
        EXPECT_EQ(f.wholeBytes(), c.wholeBytes);
    }
    // RGB565's channels: 0xF800 red, 0x07E0 green, 0x001F blue; ARGB8565 has its alpha above.
    EXPECT_EQ(namedFormat("rgb565be").red.mask(), 0xF800u);
    EXPECT_EQ(namedFormat("rgb565be").green.mask(), 0x07E0u);
    EXPECT_EQ(namedFormat("rgb565be").blue.mask(), 0x001Fu);
    EXPECT_EQ(namedFormat("argb8565le").alpha.mask(), 0xFF0000u);
    EXPECT_EQ(namedFormat("argb8888le").alpha.mask(), 0xFF000000u);
    // Six bits at shift 18: the level fills the top of its byte and leaves the byte's low two bits
    // clear.
    EXPECT_EQ(namedFormat("rgb666").red.mask(), 0xFC0000u);
    EXPECT_EQ(namedFormat("rgb332").red.mask(), 0xE0u);
    EXPECT_EQ(namedFormat("rgb565be").byteOrder, ByteOrder::BigEndian);
    EXPECT_EQ(namedFormat("rgb565le").byteOrder, ByteOrder::LittleEndian);
}

TEST(PixelFormatTest, StridesAndPictureSizes)
{
    struct Case {
        std::string_view name;
        PictureShape shape;
        std::uint64_t stride;
        std::uint32_t strides;
        std::uint64_t bytes;
    };
    // By hand: (width * bits + 7) / 8 a row; a page is a byte a column for 8 rows.
    constexpr Case Cases[] = {
        {"mono-hlsb", {13, 3}, 2, 3, 6},        {"mono-hmsb", {16, 1}, 2, 1, 2},   {"grey2", {5, 2}, 2, 2, 4},
        {"i4", {7, 7}, 4, 7, 28},               {"rgb444", {3, 2}, 5, 2, 10},      {"rgb444", {4, 1}, 6, 1, 6},
        {"rgb565le", {320, 240}, 640, 240, 153600}, {"rgb666", {480, 320}, 1440, 320, 460800},
        {"argb8888le", {1, 1}, 4, 1, 4},        {"mono-vlsb", {128, 64}, 128, 8, 1024},
        {"mono-vlsb", {128, 65}, 128, 9, 1152}, {"mono-vmsb", {10, 1}, 10, 1, 10}, {"a1", {9, 0}, 2, 0, 0},
    };
    for (const Case& c : Cases) {
        SCOPED_TRACE(testing::Message() << c.name << " " << c.shape.width << "x" << c.shape.height);
        const PixelFormat& f = namedFormat(c.name);
        // Rows round up to whole bytes: three rgb444 pixels are 36 bits, (36 + 7) / 8 = 5 bytes,
        // while four fill 6 exactly.
        EXPECT_EQ(strideBytes(f, c.shape.width), c.stride);
        // Paged formats count pages, not rows: 65 rows need a ninth page for the last one, giving
        // 9 * 128 = 1152 bytes.
        EXPECT_EQ(strideCount(f, c.shape.height), c.strides);
        // With the largest possible limit only the computed size matters. A height of 0 is
        // accepted and takes 0 bytes, though its stride is still 2.
        EXPECT_EQ(pictureBytes(f, c.shape, UINT64_MAX), c.bytes);
        EXPECT_EQ(pictureBytesProblem(f, c.shape, UINT64_MAX), "");
    }
}

TEST(PixelFormatTest, APictureTooLargeIsRefusedWithoutOverflow)
{
    constexpr std::uint32_t Widest = UINT32_MAX;
    const PixelFormat& argb = namedFormat("argb8888le");
    // The product, 17179869180, needs more than 32 bits, so the width must be widened before it is
    // multiplied.
    EXPECT_EQ(strideBytes(argb, Widest), std::uint64_t{Widest} * 4);
    // 2^32 - 1 squared at 4 bytes passes 2^64: refused, never wrapped round to a small size.
    EXPECT_EQ(pictureBytes(argb, {Widest, Widest}, UINT64_MAX), std::nullopt);
    // The message starts with "is", leaving the caller to put the picture's name in front; it
    // gives the shape, the limit and the format.
    EXPECT_EQ(pictureBytesProblem(argb, {Widest, Widest}, UINT64_MAX),
              "is 4294967295x4294967295, more than 18446744073709551615 bytes in argb8888le");
    // At the limit exactly, and one byte past it.
    const PixelFormat& rgb565 = namedFormat("rgb565be");
    // The limit is inclusive: 100 * 2 bytes * 50 rows is exactly 10000.
    EXPECT_EQ(pictureBytes(rgb565, {100, 50}, 10000), 10000u);
    EXPECT_EQ(pictureBytes(rgb565, {100, 50}, 9999), std::nullopt);
    EXPECT_EQ(pictureBytesProblem(rgb565, {100, 50}, 9999), "is 100x50, more than 9999 bytes in rgb565be");
    // Nine rows take two pages of 8 bytes, so 16 is the least that fits, although 72 one-bit
    // pixels would pack into 9 bytes.
    EXPECT_EQ(pictureBytes(namedFormat("mono-vlsb"), {8, 9}, 16), 16u);
    EXPECT_EQ(pictureBytes(namedFormat("mono-vlsb"), {8, 9}, 15), std::nullopt);
}
