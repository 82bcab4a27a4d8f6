// The pixel formats besides RGB565, each read back the way its library reads memory: a
// MicroPython module by MicroPython's own framebuf, an LVGL 9 binary by a reader written from
// LVGL's image header and indexed layout, a C header by gcc and g++ running readers written
// from Adafruit GFX's and TFT_eSPI's drawing loops. Pictures are exact in each format (black
// and white, greys on a level's step, palette colours), so expected values come from the
// pixels handed in, never from our own rounding.
#include "picture_run.h"
#include "hostile_pictures.h"
#include "test_pictures.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>
#include <sys/stat.h>

namespace {

// Converts small pictures into the many pixel formats and unpacks the results with readers that
// know only the library's layout. Pictures come from greyPicture() or colourPicture(), with
// colours the format can hold without loss, and the expected value is computed from the same
// pixels by a small function in each case. Reader and expectation both go row by row, so plain
// text can be compared line by line. Each test has its own scratch folder, while the cases within
// a test reuse its file names.
class PictureFormatsTest : public ::testing::Test {
protected:
    ScratchFolder scratch;
};

// 10x11: rows not a whole number of bytes at 1, 2 and 4 bits, and a last page of 3 rows.
constexpr std::uint32_t SideX = 10;
constexpr std::uint32_t SideY = 11;

// Each pixel the grey of one of `steps`, picked so that neighbours differ in every direction.
std::vector<std::uint8_t> greyPicture(const std::vector<int>& steps)
{
    // The order is row by row, four bytes to a pixel, as writePng() is given it. The product x * y
    // makes the pattern shift from row to row, so swapped axes or a wrong stride show up. A list
    // of one step gives a plain picture, which the animation test uses.
    std::vector<std::uint8_t> rgba;
    for (std::uint32_t y = 0; y < SideY; ++y)
        for (std::uint32_t x = 0; x < SideX; ++x) {
            const auto value = static_cast<std::uint8_t>(steps[(x * 3 + y * 5 + x * y) % steps.size()]);
            rgba.insert(rgba.end(), {value, value, value, 255});
        }
    return rgba;
}

// One number a line, each pixel's expected reading in row order.
std::string lines(const std::vector<std::uint8_t>& rgba, int (*reading)(const std::uint8_t* pixel))
{
    // The reading is a plain function pointer, so the lambdas passed in must not capture anything.
    // It gets a pointer to the pixel's red byte, with green, blue and alpha at the next three
    // places.
    std::string out;
    for (std::size_t at = 0; at < rgba.size(); at += 4)
        out += std::to_string(reading(&rgba[at])) + "\n";
    return out;
}

// Works like greyPicture() with whole colours. Each inner list must hold four numbers from 0 to
// 255, red, green, blue and alpha, as they are read by index and cut to a byte.
std::vector<std::uint8_t> colourPicture(const std::vector<std::vector<int>>& colours)
{
    std::vector<std::uint8_t> rgba;
    for (std::uint32_t y = 0; y < SideY; ++y)
        for (std::uint32_t x = 0; x < SideX; ++x) {
            const std::vector<int>& colour = colours[(x + y * 3 + x * y) % colours.size()];
            rgba.insert(rgba.end(), {static_cast<std::uint8_t>(colour[0]), static_cast<std::uint8_t>(colour[1]),
                                     static_cast<std::uint8_t>(colour[2]), static_cast<std::uint8_t>(colour[3])});
        }
    return rgba;
}

// The bytes pass through unsigned char first. Where plain char is signed, a byte of 0x80 or more
// would otherwise turn negative and spoil the upper bits. The caller must make sure that two bytes
// are there.
std::uint32_t read16le(const std::string& bytes, std::size_t at)
{
    return static_cast<unsigned char>(bytes[at]) | static_cast<unsigned>(static_cast<unsigned char>(bytes[at + 1])) << 8;
}

}  // namespace

// Loads each generated module in MicroPython and compares every pixel() result with a value taken
// from the picture. The first printed line checks that the module names the framebuf constant
// expected for its format.
TEST_F(PictureFormatsTest, MicroPythonsFramebufReadsEveryFormatItHasAsThePictureWas)
{
    if (!microPythonInstalled())
        GTEST_SKIP() << "MicroPython is not installed: scripts/setup --tests puts it in .cache/micropython";
    // The RGB565 module keeps the lines it always had, without FORMAT.
    const std::string readings =
        "layout = getattr(m, 'FORMAT', framebuf.RGB565)\n"
        "fb = framebuf.FrameBuffer(bytearray(m.DATA), m.WIDTH, m.HEIGHT, layout)\n"
        "print(layout == getattr(framebuf, NAME))\n"
        "for y in range(m.HEIGHT):\n"
        "    for x in range(m.WIDTH): print(fb.pixel(x, y))\n";
    // pixel() gives 1-bit formats 0 or 1, greys their level, RGB565 the word (framebuf reads
    // it little-endian): grey 85 is level 1 of 2 bits, 34 level 2 of 4, a 565 grey of
    // levels 8, 16, 8 is 0x4208.
    struct Case { std::string pixels; std::string framebuf; std::vector<int> steps; int (*reading)(const std::uint8_t*); };
    // Each reading turns a grey into the level framebuf should report: 170 / 85 is 2 in two bits,
    // 238 / 17 is 14 in four bits. The steps are multiples of the divisor, so the division leaves
    // no remainder. The three 1-bit layouts share one picture and one reading, as they differ only
    // in how the bits are packed.
    const Case cases[] = {
        {"mono-vlsb", "MONO_VLSB", {0, 255}, [](const std::uint8_t* p) { return p[0] / 255; }},
        {"mono-hlsb", "MONO_HLSB", {0, 255}, [](const std::uint8_t* p) { return p[0] / 255; }},
        {"mono-hmsb", "MONO_HMSB", {0, 255}, [](const std::uint8_t* p) { return p[0] / 255; }},
        {"grey2", "GS2_HMSB", {0, 85, 170, 255}, [](const std::uint8_t* p) { return p[0] / 85; }},
        {"grey4", "GS4_HMSB", {0, 17, 34, 119, 238, 255}, [](const std::uint8_t* p) { return p[0] / 17; }},
        {"grey8", "GS8", {0, 1, 77, 128, 254, 255}, [](const std::uint8_t* p) { return int{p[0]}; }},
        {"rgb565le", "RGB565", {0, 66, 255}, [](const std::uint8_t* p) {
             // Grey 66 rounds to 8 of 31 for red and blue and to 16 of 63 for green, which makes 8
             // << 11 | 16 << 5 | 8 = 0x4208. Black and white are the two ends of the range.
             return p[0] == 0 ? 0 : p[0] == 255 ? 0xFFFF : 0x4208; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pixels);
        const std::vector<std::uint8_t> rgba = greyPicture(c.steps);
        writePng(scratch.path("picture.png"), SideX, SideY, rgba, PngKind::Rgba8);
        const CommandOutcome made = image({"--pixels", c.pixels, "--format", "micropython", "-o", scratch.path("picture.py"),
                                           scratch.path("picture.png")});
        ASSERT_EQ(made.status, 0) << made.err;
        // NAME is set in front of the common script, which looks the constant up by it. The True
        // line then has to come before the pixels.
        EXPECT_EQ(runInMicroPython(scratch.path("picture.py"), "import framebuf\nNAME = '" + c.framebuf + "'\n" + readings),
                  "True\n" + lines(rgba, c.reading));
    }
}

TEST_F(PictureFormatsTest, AnAutomaticThresholdSplitsTwoLightGreysThatTheMiddleWouldBothLight)
{
    if (!microPythonInstalled())
        GTEST_SKIP() << "MicroPython is not installed: scripts/setup --tests puts it in .cache/micropython";
    // 150 and 230 both lie above the middle; the picture's own threshold falls between them.
    const std::vector<std::uint8_t> rgba = greyPicture({150, 230});
    writePng(scratch.path("light.png"), SideX, SideY, rgba, PngKind::Rgba8);
    const std::string readings = "fb = framebuf.FrameBuffer(bytearray(m.DATA), m.WIDTH, m.HEIGHT, m.FORMAT)\n"
                                 "for y in range(m.HEIGHT):\n"
                                 "    for x in range(m.WIDTH): print(fb.pixel(x, y))\n";
    struct Case { std::vector<std::string> flags; int (*reading)(const std::uint8_t*); };
    // The last two cases fix the comparison: at 100 both greys are lit, and at 230 neither is, so
    // a pixel equal to the threshold stays dark. The second case shows that --invert flips the
    // bits after the split and does not move it.
    const Case cases[] = {
        {{}, [](const std::uint8_t* p) { return p[0] == 230 ? 1 : 0; }},
        {{"--invert"}, [](const std::uint8_t* p) { return p[0] == 230 ? 0 : 1; }},
        {{"--threshold", "100"}, [](const std::uint8_t*) { return 1; }},
        {{"--threshold", "230"}, [](const std::uint8_t*) { return 0; }},
    };
    for (const Case& c : cases) {
        // The first case has no flags, so front() may only be called after the check for an empty
        // list.
        SCOPED_TRACE(c.flags.empty() ? "automatic" : c.flags.front() + (c.flags.size() > 1 ? " " + c.flags[1] : ""));
        std::vector<std::string> arguments = {"--pixels", "mono-vlsb", "--format", "micropython", "-o", scratch.path("light.py"),
                                              scratch.path("light.png")};
        arguments.insert(arguments.begin(), c.flags.begin(), c.flags.end());
        const CommandOutcome made = image(arguments);
        ASSERT_EQ(made.status, 0) << made.err;
        EXPECT_EQ(runInMicroPython(scratch.path("light.py"), "import framebuf\n" + readings), lines(rgba, c.reading));
    }
}

TEST_F(PictureFormatsTest, AnAutomaticThresholdSeesTransparentPixelsOverTheBackground)
{
    if (!microPythonInstalled())
        GTEST_SKIP() << "MicroPython is not installed: scripts/setup --tests puts it in .cache/micropython";
    // Opaque grey 40 beside fully transparent light grey 200: over white the transparent pixels
    // are 255 and lit, over black they are 0 and the grey is lit; their own 200 never counts.
    const std::vector<std::uint8_t> rgba = colourPicture({{40, 40, 40, 255}, {200, 200, 200, 0}});
    writePng(scratch.path("clear.png"), SideX, SideY, rgba, PngKind::Rgba8);
    const std::string readings = "fb = framebuf.FrameBuffer(bytearray(m.DATA), m.WIDTH, m.HEIGHT, m.FORMAT)\n"
                                 "for y in range(m.HEIGHT):\n"
                                 "    for x in range(m.WIDTH): print(fb.pixel(x, y))\n";
    struct Case { std::string background; int (*reading)(const std::uint8_t*); };
    // The readings look at alpha alone, since it tells the two colours apart. Over white the
    // values are 40 and 255, so the clear pixels are lit; over black they are 40 and 0, so the
    // opaque ones are.
    const Case cases[] = {
        {"#ffffff", [](const std::uint8_t* p) { return p[3] == 0 ? 1 : 0; }},
        {"#000000", [](const std::uint8_t* p) { return p[3] == 0 ? 0 : 1; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.background);
        const CommandOutcome made = image({"--pixels", "mono-vlsb", "--background", c.background, "--format", "micropython", "-o",
                                           scratch.path("clear.py"), scratch.path("clear.png")});
        ASSERT_EQ(made.status, 0) << made.err;
        EXPECT_EQ(runInMicroPython(scratch.path("clear.py"), "import framebuf\n" + readings), lines(rgba, c.reading));
    }
}

// LVGL 9's lv_image_header_t (src/draw/lv_image_dsc.h, read by lv_bin_decoder.c): magic 0x19,
// cf, flags (16 bits), w, h, stride (16 bits each), reserved; I1-I8 data begin with 2^bpp
// lv_color32_t (blue, green, red, alpha); in a row of 1, 2 or 4-bit pixels the first is in
// the high bits (lv_draw_sw's indexed and alpha-only readers shift from bit 7 down).
TEST_F(PictureFormatsTest, LvglNineBinariesHoldEachFormatAsLvglReadsIt)
{
    // These four colours are used both as pixels and as the palette file's lines, so each pixel
    // has an exact entry to map to.
    const std::vector<std::vector<int>> four = {{0, 0, 0, 255}, {255, 255, 255, 255}, {255, 0, 0, 255}, {0, 0, 255, 255}};
    writeFile(scratch.path("four.txt"), "#000000\n#ffffff\n#ff0000\n#0000ff\n");
    struct Case { std::vector<std::string> flags; int code; int bits; std::vector<std::vector<int>> colours; };
    // Each row gives the flags, the colour format's code, the bits a pixel takes and the colours
    // to draw with. The alpha-only formats use one colour, 9, 9, 9, with alphas on their levels,
    // such as 221 = 13 * 17 for four bits. The argb8565le row adds a magenta background, which
    // must have no effect on the result.
    const Case cases[] = {
        {{"--pixels", "i2", "--palette", scratch.path("four.txt")}, 0x08, 2, four},
        {{"--pixels", "i4", "--palette", scratch.path("four.txt")}, 0x09, 4, four},
        {{"--pixels", "i8", "--palette", scratch.path("four.txt")}, 0x0A, 8, four},
        {{"--pixels", "i2"}, 0x08, 2, four},   // the palette chosen from the picture's four colours
        {{"--pixels", "a1"}, 0x0B, 1, {{9, 9, 9, 0}, {9, 9, 9, 255}}},
        {{"--pixels", "a2"}, 0x0C, 2, {{9, 9, 9, 0}, {9, 9, 9, 85}, {9, 9, 9, 170}, {9, 9, 9, 255}}},
        {{"--pixels", "a4"}, 0x0D, 4, {{9, 9, 9, 0}, {9, 9, 9, 17}, {9, 9, 9, 221}, {9, 9, 9, 255}}},
        {{"--pixels", "a8"}, 0x0E, 8, {{9, 9, 9, 0}, {9, 9, 9, 3}, {9, 9, 9, 200}, {9, 9, 9, 255}}},
        {{"--pixels", "grey8"}, 0x06, 8, {{0, 0, 0, 255}, {7, 7, 7, 255}, {200, 200, 200, 255}}},
        {{"--pixels", "rgb888le"}, 0x0F, 24, {{1, 2, 3, 255}, {250, 128, 7, 255}}},
        {{"--pixels", "xrgb8888le"}, 0x11, 32, {{1, 2, 3, 255}, {250, 128, 7, 255}}},
        {{"--pixels", "argb8888le"}, 0x10, 32, {{1, 2, 3, 9}, {250, 128, 7, 255}}},
        {{"--pixels", "argb8565le", "--background", "#ff00ff"}, 0x13, 24, {{255, 0, 0, 0}, {0, 255, 0, 128}, {0, 0, 255, 255}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.flags[1] + (c.flags.size() > 2 ? " " + c.flags[2] : ""));
        const std::vector<std::uint8_t> rgba = colourPicture(c.colours);
        writePng(scratch.path("picture.png"), SideX, SideY, rgba, PngKind::Rgba8);
        std::vector<std::string> arguments = {"--format", "lvgl9-bin", "-o", scratch.path("picture.bin"), scratch.path("picture.png")};
        arguments.insert(arguments.begin(), c.flags.begin(), c.flags.end());
        const CommandOutcome made = image(arguments);
        ASSERT_EQ(made.status, 0) << made.err;
        const std::string bin = readFile(scratch.path("picture.bin"));
        // The header fields are read by index next, so the file must have its 12 bytes first. A
        // shorter file stops the test here.
        ASSERT_GE(bin.size(), 12u);
        EXPECT_EQ(bin[0], 0x19);
        EXPECT_EQ(static_cast<unsigned char>(bin[1]), c.code);
        EXPECT_EQ(read16le(bin, 4), SideX);
        EXPECT_EQ(read16le(bin, 6), SideY);
        const std::uint32_t stride = read16le(bin, 8);
        // A row is rounded up to whole bytes. Ten pixels of 1 bit take 17 / 8 = 2 bytes, of 2 bits
        // 27 / 8 = 3, of 4 bits 47 / 8 = 5, and of 24 bits 247 / 8 = 30.
        EXPECT_EQ(stride, (SideX * c.bits + 7) / 8);
        const bool indexed = c.code >= 0x07 && c.code <= 0x0A;
        // The palette takes 4 bytes for each of 2^bits entries: 16 bytes for i2 and 1024 for i8,
        // so the pixels start at 28 or 1036. It has its full length even when the picture uses
        // only four colours.
        const std::size_t paletteAt = 12, dataAt = paletteAt + (indexed ? 4u << c.bits : 0);
        // The size must match exactly, for i2 28 + 3 * 11 = 61 bytes. Being an assertion, it also
        // keeps the pixel loop below from reading past the end.
        ASSERT_EQ(bin.size(), dataAt + std::size_t{stride} * SideY);
        for (std::uint32_t y = 0; y < SideY; ++y)
            for (std::uint32_t x = 0; x < SideX; ++x) {
                SCOPED_TRACE(std::to_string(x) + "," + std::to_string(y));
                const std::uint8_t* want = &rgba[(std::size_t{y} * SideX + x) * 4];
                const std::size_t row = dataAt + std::size_t{y} * stride;
                // Goes through unsigned char for the same reason as read16le(), as the results are
                // shifted and compared as numbers.
                const auto byteAt = [&](std::size_t at) { return static_cast<unsigned char>(bin[at]); };
                if (c.bits < 8 || indexed) {
                    const std::size_t bit = std::size_t{x} * c.bits;
                    // The shift counts from the high end of the byte. For i2 and x = 5 the bit
                    // offset is 10: byte 1, shifted right by 8 - 2 - 2 = 4 and masked with 3. For
                    // i8 the shift is 0 and the mask 255, so the same line serves whole bytes.
                    const unsigned value = byteAt(row + bit / 8) >> (8 - c.bits - bit % 8) & ((1u << c.bits) - 1);
                    // The colour behind the index is compared, not the index itself. The converter
                    // may thus order a palette it chose by itself as it likes, which the i2 case
                    // without --palette needs.
                    if (indexed) {
                        const std::size_t entry = paletteAt + value * 4;
                        // An entry lies in memory as blue, green, red, alpha, so it is turned
                        // round to match the picture's order. The palette's alpha must be 255,
                        // since the pixels are opaque.
                        EXPECT_EQ((std::vector<int>{byteAt(entry + 2), byteAt(entry + 1), byteAt(entry), byteAt(entry + 3)}),
                                  (std::vector<int>{want[0], want[1], want[2], 255}));
                    } else {
                        // The level is scaled back to 0-255 for the comparison: 2 of 3 gives 170
                        // and 13 of 15 gives 221, both without remainder.
                        EXPECT_EQ(value * 255 / ((1u << c.bits) - 1), want[3]);
                    }
                } else if (c.code == 0x0E || c.code == 0x06) {
                    // Both formats hold one byte for each pixel. Code 0x0E carries alpha and 0x06
                    // grey, for which the red channel stands, as all three are equal.
                    EXPECT_EQ(byteAt(row + x), c.code == 0x0E ? want[3] : want[0]);
                } else if (c.code == 0x13) {
                    // The colour kept as it is beside its alpha, not composited over the background.
                    const unsigned word = byteAt(row + x * 3) | byteAt(row + x * 3 + 1) << 8;
                    // Each of the three colours has its own alpha, so alpha tells which word to
                    // expect: 255 is blue, 0 is red and 128 is green. Blending with the magenta
                    // background would change the last two.
                    EXPECT_EQ(word, want[3] == 255 ? 0x001Fu : want[3] == 0 ? 0xF800u : 0x07E0u);
                    EXPECT_EQ(byteAt(row + x * 3 + 2), want[3]);
                } else {
                    // What is left are the formats of three or four whole bytes, stored blue
                    // first.
                    const std::size_t at = row + std::size_t{x} * (c.bits / 8);
                    EXPECT_EQ((std::vector<int>{byteAt(at + 2), byteAt(at + 1), byteAt(at)}), (std::vector<int>{want[0], want[1], want[2]}));
                    // The fourth byte is compared only for the format that has alpha. For
                    // xrgb8888le it is padding, and the test makes no demand on it.
                    if (c.code == 0x10) {
                        EXPECT_EQ(byteAt(at + 3), want[3]);
                    }
                }
            }
    }
}

namespace {

// A C program printing each pixel as `expression` reads it from the header picture.h, with
// x, y, w and h in scope: the loops of the libraries' drawing calls, written from their source.
std::string readerProgram(const std::string& prelude, const std::string& expression)
{
    // The expression is put in brackets and cast as a whole, so a conditional or an or-chain in a
    // case needs no brackets of its own. Each value goes on its own line in row order, to match
    // what lines() builds.
    return "#include \"picture.h\"\n#include <stdio.h>\n" + prelude +
           "int main(void) {\n"
           "    const int w = picture_WIDTH, h = picture_HEIGHT;\n"
           "    for (int y = 0; y < h; ++y)\n"
           "        for (int x = 0; x < w; ++x)\n"
           "            printf(\"%u\\n\", (unsigned)(" + expression + "));\n"
           "    return 0;\n}\n";
}

}  // namespace

// Each case is a drawing loop's index arithmetic, put into a small program that includes the
// generated header. It is compiled as C and as C++, run, and compared with the picture.
TEST_F(PictureFormatsTest, HeadersReadByTheLibrariesDrawingLoopsGiveThePicturesPixels)
{
    const std::vector<std::vector<int>> blackAndWhite = {{0, 0, 0, 255}, {255, 255, 255, 255}};
    const std::vector<std::vector<int>> primaries = {{0, 0, 0, 255}, {255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255},
                                                     {255, 255, 255, 255}};
    // Black gives 0 and white 1. Having no capture, it can be stored as the function pointer the
    // cases hold.
    const auto lit = [](const std::uint8_t* p) { return p[0] / 255; };
    // The palette file uses colour names in the order of the list above. Pure green is called lime
    // here, as the name green stands for a darker colour in CSS.
    writeFile(scratch.path("primaries.txt"), "black\nred\nlime\nblue\nwhite\n");
    // The expression is C source that reads one pixel at x, y from the header, and the last member
    // gives the value expected from the picture. Changing one means changing the other to the same
    // scale.
    struct Case {
        std::string what;
        std::vector<std::string> flags;
        std::vector<std::vector<int>> colours;
        std::string prelude;
        std::string expression;
        int (*reading)(const std::uint8_t*);
    };
    // The three-colour panels print two bits, the black buffer's and twice the colour buffer's:
    // white is 3, black 2 and red or yellow 1. In the mask case a pixel that is not drawn prints
    // 1, a value no drawn pixel there has. Alpha 127 is left out and 128 is drawn, so the two
    // colours sit right at the cut.
    const Case cases[] = {
        // Adafruit_GFX.cpp drawBitmap(): rows of (w + 7) / 8 bytes, b <<= 1, drawn where b & 0x80.
        {"drawBitmap", {"--pixels", "mono-hlsb"}, blackAndWhite, "",
         "picture[y * ((w + 7) / 8) + x / 8] << (x & 7) & 0x80 ? 1 : 0", lit},
        // drawXBitmap(): the same rows, b >>= 1, drawn where b & 0x01 (XBM, u8g2's drawXBM).
        {"drawXBitmap", {"--pixels", "mono-hmsb"}, blackAndWhite, "", "picture[y * ((w + 7) / 8) + x / 8] >> (x & 7) & 1", lit},
        // Adafruit_SSD1306.cpp drawPixel(): buffer[x + (y / 8) * WIDTH], bit (y & 7).
        {"SSD1306 pages", {"--pixels", "mono-vlsb"}, blackAndWhite, "", "picture[x + (y / 8) * w] >> (y & 7) & 1", lit},
        {"pages bit 7 on top", {"--pixels", "mono-vmsb"}, blackAndWhite, "", "picture[x + (y / 8) * w] >> (7 - (y & 7)) & 1", lit},
        {"ink is 0 with --invert", {"--pixels", "mono-hlsb", "--invert"}, blackAndWhite, "",
         "picture[y * picture_STRIDE + x / 8] << (x & 7) & 0x80 ? 1 : 0", [](const std::uint8_t* p) { return 1 - p[0] / 255; }},
        // drawGrayscaleBitmap(): a byte a pixel.
        {"drawGrayscaleBitmap", {"--pixels", "grey8"}, {{0, 0, 0, 255}, {3, 3, 3, 255}, {128, 128, 128, 255}, {255, 255, 255, 255}},
         "", "picture[y * w + x]", [](const std::uint8_t* p) { return int{p[0]}; }},
        // TFT_eSPI's 8-bit sprite: RRRGGGBB.
        {"RGB332", {"--pixels", "rgb332"}, primaries, "", "picture[y * w + x]", [](const std::uint8_t* p) {
             // Red gives 0xE0, green 0x1C, blue 0x03 and white 0xFF. The primaries use only 0 and
             // 255, so cutting and rounding agree.
             return (p[0] >> 5) << 5 | (p[1] >> 5) << 2 | p[2] >> 6; }},
        // TFT_eSPI's 4-bit pushImage(..., cmap): rows of (w + 1) / 2 bytes, the even pixel in the
        // high nibble, each index's RGB565 colour from the palette.
        {"4-bit palette", {"--pixels", "i4", "--palette", scratch.path("primaries.txt")}, primaries, "",
         "picture_palette[picture[y * ((w + 1) / 2) + x / 2] >> (x & 1 ? 0 : 4) & 15]", [](const std::uint8_t* p) {
             // The program prints the colour looked up in the palette and not the index, so this
             // is the RGB565 word: red 0xF800, green 0x07E0, blue 0x001F. A wrong nibble order
             // would fetch the neighbouring pixel's colour.
             return (p[0] >> 3) << 11 | (p[1] >> 2) << 5 | p[2] >> 3; }},
        // ILI9488 over SPI: R, G, B a byte each, the channel's 6 bits at the top.
        // Channels on a 6-bit level's step (level L widened is L << 2 | L >> 4).
        {"RGB666", {"--pixels", "rgb666"}, {{0, 0, 0, 255}, {255, 4, 130, 255}, {8, 65, 0, 255}}, "",
         "picture[(y * w + x) * 3] << 16 | picture[(y * w + x) * 3 + 1] << 8 | picture[(y * w + x) * 3 + 2]",
         [](const std::uint8_t* p) { return (p[0] & 0xFC) << 16 | (p[1] & 0xFC) << 8 | (p[2] & 0xFC); }},
        // GxEPD2_3C.h drawPixel(): white sets the pixel's bit (7 - x % 8) in both buffers, black
        // clears it in the black one, red or yellow in the colour one; drawImage(black, colour, ...)
        // takes them as written. Printed as the black bit plus twice the colour bit.
        {"GxEPD2 black, white and red", {"--pixels", "mono-hlsb", "--palette", "bwr"},
         {{255, 255, 255, 255}, {0, 0, 0, 255}, {255, 0, 0, 255}}, "",
         "(picture[y * ((w + 7) / 8) + x / 8] << (x & 7) & 0x80 ? 1 : 0) | (picture_colour[y * ((w + 7) / 8) + x / 8] << (x & 7) & 0x80 ? 2 : 0)",
         [](const std::uint8_t* p) { return p[1] == 255 ? 3 : p[0] == 0 ? 2 : 1; }},
        {"GxEPD2 black, white and yellow", {"--pixels", "mono-hlsb", "--palette", "bwy"},
         {{255, 255, 255, 255}, {0, 0, 0, 255}, {255, 255, 0, 255}}, "",
         "(picture[y * ((w + 7) / 8) + x / 8] << (x & 7) & 0x80 ? 1 : 0) | (picture_colour[y * ((w + 7) / 8) + x / 8] << (x & 7) & 0x80 ? 2 : 0)",
         [](const std::uint8_t* p) { return p[2] == 255 ? 3 : p[0] == 0 ? 2 : 1; }},
        // drawRGBBitmap(x, y, bitmap, mask, w, h): the mask's rows of (w + 7) / 8 bytes, b <<= 1,
        // the word drawn where b & 0x80. White at alpha 128 is drawn, over the black background:
        // grey 128, 0x8410.
        {"drawRGBBitmap with a mask", {"--mask"}, {{255, 0, 0, 0}, {0, 0, 255, 255}, {0, 255, 0, 127}, {255, 255, 255, 128}}, "",
         "picture_mask[y * ((w + 7) / 8) + x / 8] << (x & 7) & 0x80 ? picture[y * w + x] : 1",
         [](const std::uint8_t* p) { return p[3] < 128 ? 1 : p[0] == 0 ? 0x001F : 0x8410; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<std::uint8_t> rgba = colourPicture(c.colours);
        writePng(scratch.path("picture.png"), SideX, SideY, rgba, PngKind::Rgba8);
        std::vector<std::string> arguments = {"--format", "c", "-o", scratch.path("picture.h"), scratch.path("picture.png")};
        arguments.insert(arguments.begin(), c.flags.begin(), c.flags.end());
        const CommandOutcome made = image(arguments);
        ASSERT_EQ(made.status, 0) << made.err;
        // The reader is written anew for each case, while the header keeps the name picture.h and
        // the array the name picture that the expressions use.
        writeFile(scratch.path("reader.c"), readerProgram(c.prelude, c.expression));
        for (const char* compiler : {"gcc", "g++"}) {
            SCOPED_TRACE(compiler);
            // The language is stated with -x, since the same .c file is built once as C and once
            // as C++.
            const std::string language = compiler == std::string("g++") ? "c++" : "c";
            // The strictest settings apply to the generated header as well, because the reader
            // includes it. A warning raised there fails the build.
            const CommandOutcome compiled = run({compiler, "-Wall", "-Wextra", "-Werror", "-pedantic", "-x", language,
                                                 scratch.path("reader.c"), "-o", scratch.path("reader")});
            // If the build failed and the test went on, the program left from the previous case
            // would run and the error would point at the wrong place.
            ASSERT_EQ(compiled.status, 0) << compiled.err;
            EXPECT_EQ(run({scratch.path("reader")}).out, lines(rgba, c.reading));
        }
        // Here the AVR compiler only adds a check. Without it the host part above still counts, so
        // the test is not skipped.
        if (run({"avr-gcc", "--version"}).status == 0) {
            // Returning the array's address makes use of it, so an unused variable is no reason
            // for a warning. Only compiling is checked here; the layout was read on the host.
            writeFile(scratch.path("avr.c"), "#include \"picture.h\"\nconst void *use(void);\nconst void *use(void) { return picture; }\n");
            const CommandOutcome avr = run({"avr-gcc", "-mmcu=atmega328p", "-Os", "-Wall", "-Wextra", "-Werror", "-c", "-o",
                                            scratch.path("avr.o"), scratch.path("avr.c")});
            EXPECT_EQ(avr.status, 0) << avr.err;
        }
    }
}

// Each case joins options that cannot work together and looks for the part of the message that
// tells the user why, or what to give instead.
TEST_F(PictureFormatsTest, ChoicesThatMeanNothingForTheFormatOrFormAreRefusedWithTheReason)
{
    // The picture itself is sound, so a refusal can only come from the options.
    writePng(scratch.path("picture.png"), SideX, SideY, greyPicture({0, 255}), PngKind::Rgba8);
    struct Case { std::vector<std::string> flags; std::string reason; };
    // Some reasons name the other choice as well, such as mono-hlsb for a three-colour palette.
    // Changing the wording of a message means changing the matching text here.
    const Case cases[] = {
        {{"--pixels", "mono-hlsb", "--swap"}, "one byte order only"},
        {{"--pixels", "grey4", "--bgr"}, "no colour channels"},
        {{"--pixels", "grey4", "--truncate"}, "colour formats only"},
        {{"--pixels", "grey4", "--threshold", "9"}, "1-bit formats only"},
        {{"--pixels", "rgb565le", "--invert"}, "grey or alpha levels"},
        {{"--pixels", "rgb332", "--palette", "acep7"}, "indexed formats"},
        {{"--pixels", "i2", "--colours", "5"}, "i2 holds 4 colours"},
        {{"--pixels", "i4", "--palette", "spectra6", "--colours", "3"}, "without --palette"},
        {{"--pixels", "epaper4", "--palette", "mono"}, "--palette acep7, spectra6 or grey16"},
        {{"--pixels", "i1", "--palette", "grey4"}, "more than i1 holds"},
        {{"--pixels", "mono-vlsb", "--palette", "bwr"}, "give --pixels mono-hlsb"},
        {{"--pixels", "mono-hlsb", "--palette", "bwy", "--format", "micropython"}, "use --format c, bytes or raw"},
        {{"--pixels", "rgb888le", "--dither", "atkinson"}, "use diffusion for colour"},
        {{"--pixels", "rgb888le", "--key", "red"}, "rgb565 formats only"},
        {{"--pixels", "argb8888le", "--alpha"}, "without alpha of its own"},
        {{"--pixels", "rgb332", "--format", "micropython"}, "framebuf has no format for rgb332"},
        {{"--pixels", "rgb666", "--format", "lvgl9"}, "LVGL 9 has no colour format for rgb666"},
        {{"--pixels", "grey8", "--format", "lvgl8"}, "holds RGB565 only"},
        {{"--mask", "--format", "raw"}, "--format c or bytes"},
        {{"--pixels", "mono-hlsb", "--palette", "bwr", "--preview", scratch.path("p.png")}, "writes two"},
        {{"--threshold", "9"}, "give --pixels"},
        {{"--pixels", "rgb999"}, "--pixels list"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> arguments = c.flags;
        // The trace takes the first two arguments, so a new case needs at least two flags.
        SCOPED_TRACE(arguments[0] + " " + arguments[1]);
        arguments.insert(arguments.end(), {"-o", scratch.path("out"), scratch.path("picture.png")});
        const CommandOutcome refused = image(arguments);
        // Contradicting options are a usage error, status 2, while a file that cannot be read
        // gives 1 in the next test.
        EXPECT_EQ(refused.status, 2);
        EXPECT_NE(refused.err.find(c.reason), std::string::npos) << refused.err;
        // All cases use the same output name, so a file left behind by one would make the
        // following ones fail too.
        EXPECT_FALSE(fileExists(scratch.path("out")));
    }
}

// These formats and options need the whole picture before the first byte can be written, for
// example to choose a palette or a threshold. A failure while reading must therefore come before
// the output file appears.
TEST_F(PictureFormatsTest, BrokenPicturesAndPaletteFilesLeaveNoOutputInFormatsThatHoldThePictureFirst)
{
    writeFile(scratch.path("claims.png"), pngClaiming(64, 64));
    writeFile(scratch.path("claims.webp"), losslessWebpClaiming(64, 64));
    writeFile(scratch.path("claims.gif"), gifClaiming(64, 64, 2));
    writePng(scratch.path("picture.png"), SideX, SideY, greyPicture({0, 255}), PngKind::Rgba8);
    // The second line is not a colour, and the message has to give that line's number.
    writeFile(scratch.path("bad-palette.txt"), "#000000\nnot a colour\n");
    writeFile(scratch.path("five.txt"), "red\nlime\nblue\nblack\nwhite\n");
    struct Case { std::vector<std::string> flags; std::string picture; std::string reason; };
    // For a broken picture the reason looked for is its file name, so the user can tell which
    // input failed. For a palette it is the line, or that the file cannot be read.
    const Case cases[] = {
        {{"--pixels", "i4"}, "claims.png", "claims.png"},
        {{"--pixels", "mono-vlsb"}, "claims.png", "claims.png"},
        {{"--pixels", "grey2", "--dither", "atkinson"}, "claims.png", "claims.png"},
        {{"--pixels", "grey4"}, "claims.webp", "claims.webp"},
        {{"--pixels", "i2", "--frames"}, "claims.gif", "claims.gif"},
        {{"--pixels", "mono-hlsb", "--palette", "bwr"}, "claims.webp", "claims.webp"},
        {{"--pixels", "i4", "--palette", scratch.path("bad-palette.txt")}, "picture.png", "line 2"},
        {{"--pixels", "i2", "--palette", scratch.path("five.txt")}, "picture.png", "line 5"},
        {{"--pixels", "i4", "--palette", scratch.path("missing.txt")}, "picture.png", "cannot read"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.flags[1] + " " + c.picture);
        std::vector<std::string> arguments = c.flags;
        arguments.insert(arguments.end(), {"-o", scratch.path("out.h"), scratch.path(c.picture)});
        const CommandOutcome refused = image(arguments);
        // The options are valid and only the content of a file is at fault, hence status 1 and not
        // 2.
        EXPECT_EQ(refused.status, 1);
        EXPECT_NE(refused.err.find(c.reason), std::string::npos) << refused.err;
        // This is checked in each round under one name, so even an empty file left by a failed run
        // is caught.
        EXPECT_FALSE(fileExists(scratch.path("out.h")));
    }
}

TEST_F(PictureFormatsTest, EveryFrameOfAnAnimationIsWrittenInTheFormatOneAfterAnother)
{
    // Black, white, black: each frame's bytes worked by hand from the format's layout.
    const std::vector<std::uint8_t> black = greyPicture({0}), white = greyPicture({255});
    // Both frames are plain, so a frame's bytes can be written down without following the pixel
    // pattern.
    writePng(scratch.path("black.png"), SideX, SideY, black, PngKind::Rgba8);
    writePng(scratch.path("white.png"), SideX, SideY, white, PngKind::Rgba8);
    // ImageMagick joins the three files into one animation. Black comes again at the end, so a
    // converter that wrote only changed parts, or stopped after the second frame, would be found
    // out.
    ASSERT_EQ(run({"convert", "-delay", "10", scratch.path("black.png"), scratch.path("white.png"), scratch.path("black.png"),
                   scratch.path("moving.gif")})
                  .status,
              0);
    // `piece` `count` times over.
    const auto times = [](int count, const std::string& piece) {
        // Zero bytes are passed in as std::string(1, 0), because a literal holding only a zero
        // byte would become an empty string and the repeats would add nothing.
        std::string bytes;
        for (int i = 0; i < count; ++i)
            bytes += piece;
        return bytes;
    };
    struct Case { std::vector<std::string> flags; std::string blackFrame; std::string whiteFrame; };
    // The lengths follow from 10 by 11 pixels: grey4 takes 5 bytes a row, 55 in all, and rgb332
    // one byte for each pixel, 110. The first case sets no threshold, so a frame of a single grey
    // still has to come out fully dark or fully lit. For i1 the raw form holds indices only, with
    // black as 0 and white as 1.
    const Case cases[] = {
        // Two pages of 10 bytes, the second holding rows 8-10 in bits 0-2.
        {{"--pixels", "mono-vlsb"}, times(20, std::string(1, 0)), times(10, "\xFF") + times(10, "\x07")},
        // Rows of 2 bytes, the last 6 bits padding.
        {{"--pixels", "mono-hlsb", "--threshold", "127"}, times(22, std::string(1, 0)), times(11, "\xFF\xC0")},
        {{"--pixels", "grey4", "--dither", "atkinson"}, times(55, std::string(1, 0)), times(55, "\xFF")},
        {{"--pixels", "rgb332"}, times(110, std::string(1, 0)), times(110, "\xFF")},
        {{"--pixels", "i1", "--palette", "mono"}, times(22, std::string(1, 0)), times(11, "\xFF\xC0")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.flags[1]);
        std::vector<std::string> arguments = {"--frames", "--format", "raw", scratch.path("moving.gif")};
        arguments.insert(arguments.begin(), c.flags.begin(), c.flags.end());
        const CommandOutcome made = image(arguments);
        ASSERT_EQ(made.status, 0) << made.err;
        // The frames follow each other directly, with no header or padding between them, so the
        // whole output is the three strings joined.
        EXPECT_EQ(made.out, c.blackFrame + c.whiteFrame + c.blackFrame);
    }
}

// Takes each format there and back: the picture is packed to raw bytes, and those are read again
// with --raw-in. The preview from the same run must show the same pixels.
TEST_F(PictureFormatsTest, PreviewsAndRawInShowEveryFormatAsItsPanelShowsIt)
{
    // Pictures whose pixels each format holds exactly: the preview, and the raw bytes read
    // back with --raw-in, both read by Pillow, give them back unchanged, whatever the layout
    // the bytes were packed in.
    const std::vector<int> greys = {0, 85, 170, 255};
    // The channels are only 0 or 255 and the alpha is full, which both rgb332 and argb8888le hold
    // exactly.
    const std::vector<std::vector<int>> colours = {{0, 0, 0, 255}, {255, 255, 255, 255}, {255, 0, 0, 255}, {0, 0, 255, 255}};
    struct Case { const char* pixels; std::vector<std::uint8_t> rgba; };
    const Case cases[] = {
        {"mono-hlsb", greyPicture({0, 255})},
        {"mono-vlsb", greyPicture({0, 255})},
        {"grey4", greyPicture(greys)},
        {"rgb332", colourPicture(colours)},
        {"argb8888le", colourPicture(colours)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pixels);
        writePng(scratch.path("picture.png"), SideX, SideY, c.rgba, PngKind::Rgba8);
        const CommandOutcome result = image({"--pixels", c.pixels, "--format", "raw", "--preview", scratch.path("shown.png"),
                                             "-o", scratch.path("out.raw"), scratch.path("picture.png")});
        ASSERT_EQ(result.status, 0) << result.err;
        // Raw bytes carry no size or format, so the way back has to be told both: 10x11 and the
        // same --pixels name.
        const std::string size = std::to_string(SideX) + "x" + std::to_string(SideY);
        const CommandOutcome back = image({"--raw-in", size, "--pixels", c.pixels, "-o", scratch.path("back.png"), scratch.path("out.raw")});
        ASSERT_EQ(back.status, 0) << back.err;
        for (const char* png : {"shown.png", "back.png"}) {
            SCOPED_TRACE(png);
            const CommandOutcome read = run({"/usr/bin/python3", "-c",
                                             "import sys\nfrom PIL import Image\n"
                                             "sys.stdout.buffer.write(Image.open(sys.argv[1]).convert('RGBA').tobytes())\n",
                                             scratch.path(png)});
            ASSERT_EQ(read.status, 0) << read.err;
            // The images are turned into RGBA first, so an output without alpha compares as fully
            // opaque. The expected string is built from iterators and keeps its zero bytes; both
            // sides are 440 bytes long.
            EXPECT_EQ(read.out, std::string(c.rgba.begin(), c.rgba.end()));
        }
    }
}

// Checks that indices from a paletted PNG pass through unchanged. The expected numbers come from
// Pillow, which makes the picture and prints its indices in the same run.
TEST_F(PictureFormatsTest, APngsOwnPaletteIsKeptInItsOrderWhenTheIndexReachesAllOfIt)
{
    // Pillow writes a paletted PNG in an order no nearest-colour search would give, and reads
    // back each pixel's index: those are what LVGL must find.
    const std::string made = run({"/usr/bin/python3", "-c",
                                  "import sys\nfrom PIL import Image\n"
                                  "im = Image.new('P', (10, 11))\n"
                                  "im.putpalette([0, 0, 255, 255, 0, 0, 0, 255, 0, 255, 255, 255, 0, 0, 0])\n"
                                  "im.putdata([(x * 3 + y * 5 + x * y) % 5 for y in range(11) for x in range(10)])\n"
                                  "im.save(sys.argv[1])\n"
                                  "print(''.join('%d\\n' % v for v in im.getdata()), end='')\n",
                                  scratch.path("own.png")})
                                 .out;
    // An empty result means that Pillow could not write the picture, so the test stops before
    // comparing anything with nothing.
    ASSERT_FALSE(made.empty());
    // The same five colours as in the putpalette() call above, in the same order. The two lists
    // have to be changed together.
    const std::vector<std::vector<int>> ownOrder = {{0, 0, 255}, {255, 0, 0}, {0, 255, 0}, {255, 255, 255}, {0, 0, 0}};
    for (const std::string pixels : {"i4", "i8"}) {
        SCOPED_TRACE(pixels);
        const CommandOutcome converted = image({"--pixels", pixels, "--format", "lvgl9-bin", "-o", scratch.path("own.bin"), scratch.path("own.png")});
        ASSERT_EQ(converted.status, 0) << converted.err;
        const std::string bin = readFile(scratch.path("own.bin"));
        const int bits = pixels == "i4" ? 4 : 8;
        // After the 12 header bytes come 16 entries for i4 or 256 for i8, four bytes each, so the
        // indices start at 76 or 1036.
        const std::size_t dataAt = 12 + (4u << bits);
        ASSERT_EQ(bin.size(), dataAt + std::size_t{(SideX * bits + 7) / 8} * SideY);
        const auto byteAt = [&](std::size_t at) { return static_cast<int>(static_cast<unsigned char>(bin[at])); };
        // Only the five entries the picture defines are compared. What fills the rest of the
        // palette is left open.
        for (std::size_t entry = 0; entry < ownOrder.size(); ++entry)
            EXPECT_EQ((std::vector<int>{byteAt(12 + entry * 4 + 2), byteAt(12 + entry * 4 + 1), byteAt(12 + entry * 4)}), ownOrder[entry]);
        std::string indices;
        for (std::uint32_t y = 0; y < SideY; ++y)
            for (std::uint32_t x = 0; x < SideX; ++x) {
                const std::size_t bit = std::size_t{x} * bits;
                // For i4 the even pixel is in the high half: x = 2 has bit offset 8 and is shifted
                // by 4, x = 3 has offset 12 and is not shifted. For i8 this reads the whole byte.
                const int value = byteAt(dataAt + y * ((SideX * bits + 7) / 8) + bit / 8) >> (8 - bits - bit % 8) & ((1 << bits) - 1);
                indices += std::to_string(value) + "\n";
            }
        // Here the indices themselves are compared, unlike in the test of the binary formats. A
        // palette sorted anew would still show the right colours but fail on this line.
        EXPECT_EQ(indices, made);
    }
}

namespace {

// LVGL 9's declarations for the descriptor (src/draw/lv_image_dsc.h) and its colour formats
// (src/misc/lv_color.h, lv_color_format_t).
constexpr const char* Lvgl9Declarations =
    "#ifndef LVGL_H\n#define LVGL_H\n#include <stddef.h>\n#include <stdint.h>\n"
    "#define LV_IMAGE_HEADER_MAGIC 0x19\n"
    "enum { LV_COLOR_FORMAT_L8 = 0x06, LV_COLOR_FORMAT_I1 = 0x07, LV_COLOR_FORMAT_I2 = 0x08, LV_COLOR_FORMAT_I4 = 0x09,\n"
    "       LV_COLOR_FORMAT_I8 = 0x0A, LV_COLOR_FORMAT_A1 = 0x0B, LV_COLOR_FORMAT_A2 = 0x0C, LV_COLOR_FORMAT_A4 = 0x0D,\n"
    "       LV_COLOR_FORMAT_A8 = 0x0E, LV_COLOR_FORMAT_RGB888 = 0x0F, LV_COLOR_FORMAT_ARGB8888 = 0x10,\n"
    "       LV_COLOR_FORMAT_XRGB8888 = 0x11, LV_COLOR_FORMAT_RGB565 = 0x12, LV_COLOR_FORMAT_ARGB8565 = 0x13,\n"
    "       LV_COLOR_FORMAT_RGB565A8 = 0x14, LV_COLOR_FORMAT_RGB565_SWAPPED = 0x1B };\n"
    "typedef struct { uint32_t magic : 8; uint32_t cf : 8; uint32_t flags : 16; uint32_t w : 16; uint32_t h : 16;\n"
    "                 uint32_t stride : 16; uint32_t reserved_2 : 16; } lv_image_header_t;\n"
    "typedef struct { lv_image_header_t header; uint32_t data_size; const uint8_t* data; const void* reserved; } lv_image_dsc_t;\n"
    "#endif\n";

// The descriptor's header fields as the binary file lays them out, then its data.
constexpr const char* Lvgl9DescriptorDump =
    "#include \"lvgl/lvgl.h\"\n#include <stdio.h>\n"
    "extern const lv_image_dsc_t picture;\n"
    "int main(void) {\n"
    "    const lv_image_header_t* h = &picture.header;\n"
    "    unsigned w = h->w, height = h->h, stride = h->stride;\n"
    "    unsigned fields[] = {h->magic, h->cf, 0, 0, w & 0xFF, w >> 8, height & 0xFF, height >> 8, stride & 0xFF, stride >> 8, 0, 0};\n"
    "    for (unsigned i = 0; i < 12; ++i) putchar((int)fields[i]);\n"
    "    for (uint32_t i = 0; i < picture.data_size; ++i) putchar(picture.data[i]);\n"
    "    return 0;\n}\n";

}  // namespace

// Makes the same picture in both LVGL 9 forms and checks that they agree, byte for byte. It needs
// no expected pixels of its own: the layout of the binary is checked by the earlier test that
// reads it pixel by pixel.
TEST_F(PictureFormatsTest, LvglNineDescriptorsOfEveryFormatCompileAndHoldWhatTheBinaryHolds)
{
    // Full, half and no alpha all occur, so formats that keep alpha and formats that blend it away
    // both get something to do.
    writePng(scratch.path("picture.png"), SideX, SideY, colourPicture({{0, 0, 0, 255}, {255, 255, 255, 128}, {255, 0, 0, 0}}),
             PngKind::Rgba8);
    mkdir(scratch.path("lvgl").c_str(), 0755);
    // The declarations are written once, before the loop, as all formats share them. The generated
    // source must find them under lvgl/lvgl.h.
    writeFile(scratch.path("lvgl/lvgl.h"), Lvgl9Declarations);
    writeFile(scratch.path("dump.c"), Lvgl9DescriptorDump);
    for (const char* pixels : {"grey8", "i1", "i2", "i4", "i8", "a1", "a2", "a4", "a8", "rgb565le", "rgb565be", "argb8565le",
                               "rgb888le", "xrgb8888le", "argb8888le"}) {
        SCOPED_TRACE(pixels);
        ASSERT_EQ(image({"--pixels", pixels, "--format", "lvgl9-bin", "-o", scratch.path("picture.bin"), scratch.path("picture.png")}).status, 0);
        // The flags match those of the binary run apart from the form, so any difference in the
        // output comes from how the two forms are written.
        ASSERT_EQ(image({"--pixels", pixels, "--format", "lvgl9", "-o", scratch.path("picture.c"), scratch.path("picture.png")}).status, 0);
        for (const char* compiler : {"gcc", "g++"}) {
            SCOPED_TRACE(compiler);
            const std::string language = compiler == std::string("g++") ? "c++" : "c";
            // The descriptor and the dump program are built as two sources, with the scratch
            // folder as include path. Under g++ this also tests linkage, since a const object is
            // local to its file in C++ unless it is declared extern.
            const CommandOutcome compiled = run({compiler, "-Wall", "-Wextra", "-Werror", "-I", scratch.root(), "-x", language,
                                                 scratch.path("picture.c"), scratch.path("dump.c"), "-o", scratch.path("dump")});
            ASSERT_EQ(compiled.status, 0) << compiled.err;
            // The program prints the header fields in file order, low byte first, and then the
            // data. It prints zeros for the flags and the reserved bytes, so the binary must hold
            // zeros there too.
            EXPECT_EQ(run({scratch.path("dump")}).out, readFile(scratch.path("picture.bin")));
        }
    }
}
