// --for NAME as its library reads the output: each preset's file handed to a reader written
// from that library's source (compiled by gcc, g++ and avr-gcc) or to MicroPython's own
// framebuf, over a picture whose colours RGB565 holds exactly, so the expected words are the
// published ones (red 0xF800, green 0x07E0, ...), not our rounding. And the list, and the
// flags a preset refuses.
#include "lvgl_declarations.h"
#include "picture_run.h"
#include "test_pictures.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace {

// 10x3 of black and white: rows that do not fill their second byte, pages short of 8 rows.
constexpr std::uint32_t InkWidth = 10;
constexpr std::uint32_t InkHeight = 3;
bool inkLit(std::uint32_t x, std::uint32_t y)
{
    return (x + y) % 3 == 0;
}
std::vector<std::uint8_t> inkPixels()
{
    std::vector<std::uint8_t> rgba;
    for (std::uint32_t y = 0; y < InkHeight; ++y)
        for (std::uint32_t x = 0; x < InkWidth; ++x) {
            const std::uint8_t value = inkLit(x, y) ? 255 : 0;
            rgba.insert(rgba.end(), {value, value, value, 255});
        }
    return rgba;
}
// Each pixel 1 where white, as the readers print them: a row a line.
std::string inkRead()
{
    std::string text;
    for (std::uint32_t y = 0; y < InkHeight; ++y)
        for (std::uint32_t x = 0; x < InkWidth; ++x)
            text += std::string(x == 0 ? "" : " ") + (inkLit(x, y) ? "1" : "0") + (x == InkWidth - 1 ? "\n" : "");
    return text;
}

// 5x2 greys on the steps of 2, 4 and 8 bits: 0, 85, 170 and 255.
constexpr std::uint8_t Greys[] = {0, 85, 170, 255, 170, 255, 0, 85, 85, 255};
std::vector<std::uint8_t> greyPixels()
{
    std::vector<std::uint8_t> rgba;
    for (std::uint8_t grey : Greys)
        rgba.insert(rgba.end(), {grey, grey, grey, 255});
    return rgba;
}
// Each grey as a level of `bits`: 85 is level 1 of 2 bits, 5 of 4 bits.
std::string greysRead(int bits)
{
    std::string text;
    for (std::size_t at = 0; at < std::size(Greys); ++at)
        text += std::string(at % 5 == 0 ? "" : " ") + std::to_string(Greys[at] * ((1 << bits) - 1) / 255) + (at % 5 == 4 ? "\n" : "");
    return text;
}

class PicturePresetTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // 4x2: six colours RGB565 holds exactly, a clear white and a half-clear black, which
        // over black are black; with an alpha plane they keep their colour and alpha.
        const std::vector<std::uint8_t> rgba = {255, 0, 0, 255,     0, 255, 0, 255,   0, 0, 255, 255,   255, 255, 255, 0,
                                                0, 0, 0, 128,       255, 0, 255, 255, 255, 255, 0, 255, 0, 255, 255, 255};
        writePng(scratch.path("logo.png"), 4, 2, rgba, PngKind::Rgba8);
        writePng(scratch.path("ink.png"), InkWidth, InkHeight, inkPixels(), PngKind::Rgb8);
        writePng(scratch.path("greys.png"), 5, 2, greyPixels(), PngKind::Rgb8);
        // 9x2 of black, white and red in turn, as a three-colour panel shows them.
        std::vector<std::uint8_t> threeColours;
        for (std::uint32_t at = 0; at < 18; ++at) {
            const int colour = (at % 9 + at / 9) % 3;
            const std::uint8_t red = colour == 0 ? 0 : 255, greenBlue = colour == 1 ? 255 : 0;
            threeColours.insert(threeColours.end(), {red, greenBlue, greenBlue, 255});
        }
        writePng(scratch.path("bwr.png"), 9, 2, threeColours, PngKind::Rgb8);
        // Black, white, red, green, blue, yellow: colours both 7-colour and Spectra 6 panels show.
        writePng(scratch.path("panel.png"), 6, 1,
                 {0, 0, 0, 255, 255, 255, 255, 255, 255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 0, 255},
                 PngKind::Rgb8);
    }
    ScratchFolder scratch;
};

constexpr const char* OverBlack = "f800\n07e0\n001f\n0000\n0000\nf81f\nffe0\n07ff\n";
constexpr const char* WithAlpha = "f800 ff\n07e0 ff\n001f ff\nffff 00\n0000 80\nf81f ff\nffe0 ff\n07ff ff\n";

// Adafruit_GFX.cpp's drawRGBBitmap(x, y, const uint16_t bitmap[], w, h): each pixel
// pgm_read_word(&bitmap[j * w + i]), a color565() word.
constexpr const char* AdafruitRgbReader =
    "#include \"logo.h\"\n#include <stdio.h>\n"
    "#define pgm_read_word(addr) (*(const uint16_t*)(addr))\n"
    "static void writePixel(int16_t x, int16_t y, uint16_t color) { (void)x; (void)y; printf(\"%04x\\n\", color); }\n"
    "static void drawRGBBitmap(int16_t x, int16_t y, const uint16_t bitmap[], int16_t w, int16_t h) {\n"
    "    for (int16_t j = 0; j < h; j++, y++)\n"
    "        for (int16_t i = 0; i < w; i++) writePixel(x + i, y, pgm_read_word(&bitmap[j * w + i]));\n"
    "}\n"
    "int main(void) { drawRGBBitmap(0, 0, logo, logo_WIDTH, logo_HEIGHT); return 0; }\n";

// The same call on an AVR board, where the array must sit in flash as const uint16_t[].
constexpr const char* AdafruitRgbOnAvr =
    "#include \"logo.h\"\n"
    "void drawRGBBitmap(int16_t x, int16_t y, const uint16_t bitmap[], int16_t w, int16_t h);\n"
    "void show(void) { drawRGBBitmap(0, 0, logo, logo_WIDTH, logo_HEIGHT); }\n";

// TFT_eSPI.cpp's pushImage(x, y, w, h, const uint16_t* data) after setSwapBytes(true): each
// word sent to the panel high byte first; printed as the panel receives the two bytes.
constexpr const char* TftEspiPushReader =
    "#include \"logo.h\"\n#include <stdio.h>\n"
    "int main(void) {\n"
    "    const uint16_t* data = logo;\n"
    "    for (unsigned i = 0; i < logo_WIDTH * logo_HEIGHT; ++i) printf(\"%02x%02x\\n\", data[i] >> 8, data[i] & 0xFF);\n"
    "    return 0;\n}\n";

// LVGL 9's binary image (src/libs/bin_decoder/lv_bin_decoder.c): lv_image_header_t read from
// the file's start, then the RGB565 words as lv_color16_t, low byte first.
constexpr const char* Lvgl9BinaryReader =
    "#include \"lvgl/lvgl.h\"\n#include <stdio.h>\n"
    "int main(void) {\n"
    "    FILE* file = fopen(BIN_PATH, \"rb\");\n"
    "    lv_image_header_t header;\n"
    "    if (!file || fread(&header, sizeof header, 1, file) != 1) return 1;\n"
    "    printf(\"%x %x %u %u %u\\n\", (unsigned)header.magic, (unsigned)header.cf, (unsigned)header.w, (unsigned)header.h,\n"
    "           (unsigned)header.stride);\n"
    "    unsigned char p[2];\n"
    "    for (unsigned i = 0; i < header.w * header.h && fread(p, 2, 1, file) == 1; ++i) {\n"
    "        unsigned word = header.cf == LV_COLOR_FORMAT_RGB565_SWAPPED ? p[0] << 8 | p[1] : p[1] << 8 | p[0];\n"
    "        printf(\"%04x\\n\", word);\n"
    "    }\n"
    "    return 0;\n}\n";

// What the readers below share: a pixel printed as its row's next value, a row a line.
#define READER_START                                                                                           \
    "#include \"logo.h\"\n#include <stdio.h>\n"                                                             \
    "#define pgm_read_byte(addr) (*(const uint8_t*)(addr))\n"                                                \
    "static inline void show(int x, unsigned value, int w) { printf(x ? \" %u\" : \"%u\", value); if (x == w - 1) printf(\"\\n\"); }\n"

// Adafruit_GFX.cpp's drawBitmap: rows of (w + 7) / 8 bytes, b & 0x80 drawn, then b <<= 1.
constexpr const char* DrawBitmapReader = READER_START
    "int main(void) {\n"
    "    int16_t w = logo_WIDTH, h = logo_HEIGHT, byteWidth = (w + 7) / 8; uint8_t b = 0;\n"
    "    for (int16_t j = 0; j < h; j++)\n"
    "        for (int16_t i = 0; i < w; i++) {\n"
    "            if (i & 7) b <<= 1; else b = pgm_read_byte(&logo[j * byteWidth + i / 8]);\n"
    "            show(i, (b & 0x80) != 0, w);\n"
    "        }\n"
    "    return 0;\n}\n";

// Adafruit_GFX.cpp's drawXBitmap: the same rows, b & 0x01 drawn, then b >>= 1.
constexpr const char* DrawXBitmapReader = READER_START
    "int main(void) {\n"
    "    int16_t w = logo_WIDTH, h = logo_HEIGHT, byteWidth = (w + 7) / 8; uint8_t b = 0;\n"
    "    for (int16_t j = 0; j < h; j++)\n"
    "        for (int16_t i = 0; i < w; i++) {\n"
    "            if (i & 7) b >>= 1; else b = pgm_read_byte(&logo[j * byteWidth + i / 8]);\n"
    "            show(i, b & 0x01, w);\n"
    "        }\n"
    "    return 0;\n}\n";

// u8g2_bitmap.c's u8g2_DrawXBM, a line at a time as u8g2_DrawHXBM: a mask from bit 0 up,
// the next byte when it passes bit 7; lines (w + 7) / 8 bytes apart.
constexpr const char* DrawXbmReader = READER_START
    "int main(void) {\n"
    "    int w = logo_WIDTH, h = logo_HEIGHT, blen = (w + 7) / 8;\n"
    "    for (int y = 0; y < h; y++) {\n"
    "        const uint8_t* b = logo + y * blen; uint8_t mask = 1;\n"
    "        for (int x = 0; x < w; x++) {\n"
    "            show(x, (pgm_read_byte(b) & mask) != 0, w);\n"
    "            mask = (uint8_t)(mask << 1); if (mask == 0) { mask = 1; b++; }\n"
    "        }\n"
    "    }\n"
    "    return 0;\n}\n";

// Adafruit_SSD1306.cpp's getPixel: buffer[x + (y / 8) * WIDTH] & (1 << (y & 7)).
constexpr const char* Ssd1306Reader = READER_START
    "int main(void) {\n"
    "    for (int y = 0; y < logo_HEIGHT; y++)\n"
    "        for (int x = 0; x < logo_WIDTH; x++) show(x, (logo[x + (y / 8) * logo_WIDTH] & (1 << (y & 7))) != 0, logo_WIDTH);\n"
    "    return 0;\n}\n";

// Adafruit_GFX.cpp's drawGrayscaleBitmap, and an 8-bit sprite's pushImage in TFT_eSPI and
// LovyanGFX: pgm_read_byte(&bitmap[j * w + i]), one byte a pixel.
constexpr const char* BytePerPixelReader = READER_START
    "int main(void) {\n"
    "    for (int j = 0; j < logo_HEIGHT; j++)\n"
    "        for (int i = 0; i < logo_WIDTH; i++) show(i, pgm_read_byte(&logo[j * logo_WIDTH + i]), logo_WIDTH);\n"
    "    return 0;\n}\n";

// TFT_eSPI's 4-bit sprite (Extensions/Sprite.cpp, readPixel): the byte (x + y * w) >> 1,
// its high nibble for an even x, looked up in the createPalette() words.
constexpr const char* Sprite4Reader = READER_START
    "int main(void) {\n"
    "    for (int y = 0; y < logo_HEIGHT; y++)\n"
    "        for (int x = 0; x < logo_WIDTH; x++) {\n"
    "            uint8_t data = logo[(x + y * logo_WIDTH) >> 1];\n"
    "            printf(\"%04x\\n\", logo_palette[(x & 1) ? data & 0x0F : data >> 4]);\n"
    "        }\n"
    "    return 0;\n}\n";

// GxEPD2_3C.h's drawImage(black, colour, ...) through writeImage: rows of (w + 7) / 8 bytes,
// bit 7 - x % 8 of byte x / 8 in each plane, clear in the black plane for black, in the
// colour plane for red. Printed 0 black, 1 white, 2 red.
constexpr const char* ThreeColourReader = READER_START
    "int main(void) {\n"
    "    int byteWidth = (logo_WIDTH + 7) / 8;\n"
    "    for (int y = 0; y < logo_HEIGHT; y++)\n"
    "        for (int x = 0; x < logo_WIDTH; x++) {\n"
    "            int i = x / 8 + y * byteWidth, bit = 1 << (7 - x % 8);\n"
    "            show(x, !(pgm_read_byte(&logo[i]) & bit) ? 0 : !(pgm_read_byte(&logo_colour[i]) & bit) ? 2 : 1, logo_WIDTH);\n"
    "        }\n"
    "    return 0;\n}\n";

// The ILI9488's memory write at COLMOD 0x66: red, green, blue, a byte each, six bits at the top.
constexpr const char* Rgb666Reader = READER_START
    "int main(void) {\n"
    "    for (int i = 0; i < logo_WIDTH * logo_HEIGHT; i++) printf(\"%02x%02x%02x\\n\", logo[3 * i], logo[3 * i + 1], logo[3 * i + 2]);\n"
    "    return 0;\n}\n";

// A panel's 4-bit colour codes, two pixels a byte, the left one in the high nibble.
constexpr const char* PanelCodesReader = READER_START
    "int main(void) {\n"
    "    for (int y = 0; y < logo_HEIGHT; y++)\n"
    "        for (int x = 0; x < logo_WIDTH; x++) {\n"
    "            uint8_t data = logo[y * ((logo_WIDTH + 1) / 2) + x / 2];\n"
    "            show(x, (x & 1) ? data & 0x0F : data >> 4, logo_WIDTH);\n"
    "        }\n"
    "    return 0;\n}\n";

// LVGL 9's formats beyond RGB565 as lv_draw_buf and scripts/LVGLImage.py lay them out: rows
// header.stride apart; I1-I8 (cf 0x07-0x0A) after a palette of lv_color32_t (blue, green, red,
// alpha) for each value, the first pixel in a byte's high bits; L8 0x06 and A8 0x0E a byte a
// pixel; RGB888 0x0F blue, green, red; ARGB8888 0x10 and XRGB8888 0x11 blue, green, red, alpha;
// ARGB8565 0x13 an RGB565 word low byte first, then alpha. Printed as ARGB, or as its bytes.
constexpr const char* Lvgl9FormatsReader =
    "#include \"lvgl/lvgl.h\"\n#include <stdio.h>\n"
    "extern const lv_image_dsc_t logo;\n"
    "int main(void) {\n"
    "    unsigned cf = logo.header.cf, w = logo.header.w, h = logo.header.h, stride = logo.header.stride;\n"
    "    unsigned bits = cf >= 0x07 && cf <= 0x0A ? 1u << (cf - 0x07) : 0;\n"
    "    const uint8_t* palette = logo.data; const uint8_t* rows = logo.data + (bits ? 4u << bits : 0);\n"
    "    for (unsigned y = 0; y < h; y++)\n"
    "        for (unsigned x = 0; x < w; x++) {\n"
    "            const uint8_t* row = rows + y * stride;\n"
    "            if (bits) {\n"
    "                unsigned index = row[x * bits / 8] >> (8 - bits - x * bits % 8) & ((1u << bits) - 1);\n"
    "                const uint8_t* c = palette + 4 * index;\n"
    "                printf(\"%02x%02x%02x%02x\\n\", c[3], c[2], c[1], c[0]);\n"
    "            } else if (cf == 0x06 || cf == 0x0E) printf(\"%u\\n\", row[x]);\n"
    "            else if (cf == 0x0F) printf(\"%02x%02x%02x\\n\", row[3 * x + 2], row[3 * x + 1], row[3 * x]);\n"
    "            else if (cf == 0x10) printf(\"%02x%02x%02x%02x\\n\", row[4 * x + 3], row[4 * x + 2], row[4 * x + 1], row[4 * x]);\n"
    "            else if (cf == 0x11) printf(\"%02x%02x%02x\\n\", row[4 * x + 2], row[4 * x + 1], row[4 * x]);\n"
    "            else if (cf == 0x13) printf(\"%02x%02x %02x\\n\", row[3 * x + 1], row[3 * x], row[3 * x + 2]);\n"
    "        }\n"
    "    return 0;\n}\n";

enum class Reader { AdafruitRgb, TftEspiPush, Framebuf, Lvgl9Descriptor, Lvgl9Binary };

}  // namespace

TEST_F(PicturePresetTest, EachPresetsOutputIsReadAsItsLibraryReadsIt)
{
    struct Case { std::string preset; std::vector<std::string> flags; std::string output; Reader reader; std::string read; };
    const Case cases[] = {
        {"adafruit-drawRGBBitmap", {}, "logo.h", Reader::AdafruitRgb, OverBlack},
        {"tft_espi-pushImage", {}, "logo.h", Reader::TftEspiPush, OverBlack},
        {"micropython-RGB565", {}, "logo.py", Reader::Framebuf, OverBlack},
        {"lvgl9-RGB565", {}, "logo.c", Reader::Lvgl9Descriptor, std::string("19 12 4 2 8 16\n") + OverBlack},
        {"lvgl9-RGB565_SWAPPED", {}, "logo.c", Reader::Lvgl9Descriptor, std::string("19 1b 4 2 8 16\n") + OverBlack},
        {"lvgl9-RGB565A8", {}, "logo.c", Reader::Lvgl9Descriptor, std::string("19 14 4 2 8 24\n") + WithAlpha},
        {"lvgl9-RGB565", {"--format", "lvgl9-bin"}, "logo.bin", Reader::Lvgl9Binary, std::string("19 12 4 2 8\n") + OverBlack},
        {"lvgl9-RGB565_SWAPPED", {"--format", "lvgl9-bin"}, "logo.bin", Reader::Lvgl9Binary, std::string("19 1b 4 2 8\n") + OverBlack},
        // The LVGL preset's words in a plain header: RGB565 as LVGL keeps it, low byte first.
        {"lvgl9-RGB565", {"--format", "c"}, "logo.h", Reader::TftEspiPush, "00f8\ne007\n1f00\n0000\n0000\n1ff8\ne0ff\nff07\n"},
    };
    mkdir(scratch.path("lvgl").c_str(), 0755);
    writeFile(scratch.path("lvgl/lvgl.h"), Lvgl9Header);
    const bool avr = run({"avr-gcc", "--version"}).status == 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.preset + " " + testing::PrintToString(c.flags));
        const std::string output = scratch.path(c.output);
        std::vector<std::string> arguments = {"--for", c.preset, "--name", "logo", "-o", output, scratch.path("logo.png")};
        arguments.insert(arguments.end(), c.flags.begin(), c.flags.end());
        const CommandOutcome converted = image(arguments);
        ASSERT_EQ(converted.status, 0) << converted.err;
        switch (c.reader) {
        case Reader::AdafruitRgb:
            EXPECT_EQ(compileAndRun(scratch, "g++", AdafruitRgbReader), c.read);
            if (avr) {
                writeFile(scratch.path("board.cpp"), AdafruitRgbOnAvr);
                const CommandOutcome compiled = run({"avr-gcc", "-mmcu=atmega328p", "-Os", "-Wall", "-Werror", "-I", scratch.root(),
                                                     "-c", "-o", scratch.path("board.o"), scratch.path("board.cpp")});
                EXPECT_EQ(compiled.status, 0) << compiled.err;
            }
            break;
        case Reader::TftEspiPush:
            for (const char* compiler : {"gcc", "g++"})
                EXPECT_EQ(compileAndRun(scratch, compiler, TftEspiPushReader), c.read) << compiler;
            break;
        case Reader::Framebuf:
            if (!microPythonInstalled())
                break;
            EXPECT_EQ(runInMicroPython(output, "import framebuf\n"
                                               "fb = framebuf.FrameBuffer(bytearray(m.DATA), m.WIDTH, m.HEIGHT, framebuf.RGB565)\n"
                                               "for y in range(m.HEIGHT):\n"
                                               "    for x in range(m.WIDTH):\n"
                                               "        print('%04x' % fb.pixel(x, y))\n"),
                      c.read);
            break;
        case Reader::Lvgl9Descriptor:
            for (const char* compiler : {"gcc", "g++"})
                EXPECT_EQ(compileAndRun(scratch, compiler, LvglReader, {output, compiler == std::string("gcc") ? "-std=c99" : "-std=c++20"}),
                          c.read)
                    << compiler;
            break;
        case Reader::Lvgl9Binary:
            EXPECT_EQ(compileAndRun(scratch, "gcc", Lvgl9BinaryReader, {"-DBIN_PATH=\"" + output + "\""}), c.read);
            break;
        }
    }
}

TEST_F(PicturePresetTest, TheListNamesEveryPresetWithItsCallAndNeedsNoPicture)
{
    // The names users are told to give, each as its library calls its format.
    const std::vector<std::string> names = {
        "adafruit-drawBitmap", "adafruit-drawXBitmap", "adafruit-drawGrayscaleBitmap", "adafruit-drawRGBBitmap", "u8g2-drawXBM",
        "ssd1306-buffer", "micropython-MONO_VLSB", "micropython-MONO_HLSB", "micropython-MONO_HMSB", "micropython-GS2_HMSB",
        "micropython-GS4_HMSB", "micropython-GS8", "micropython-RGB565", "tft_espi-pushImage", "tft_espi-sprite8",
        "tft_espi-sprite4", "lovyangfx-rgb332", "lvgl9-I1", "lvgl9-I2", "lvgl9-I4", "lvgl9-I8", "lvgl9-A1", "lvgl9-A2",
        "lvgl9-A4", "lvgl9-A8", "lvgl9-L8", "lvgl9-RGB565", "lvgl9-RGB565_SWAPPED", "lvgl9-RGB565A8", "lvgl9-ARGB8565",
        "lvgl9-RGB888", "lvgl9-XRGB8888", "lvgl9-ARGB8888", "gxepd2-3colour", "epaper-acep7", "epaper-spectra6", "ili9488-rgb666"};
    const CommandOutcome listed = image({"--for", "list"});
    ASSERT_EQ(listed.status, 0) << listed.err;
    std::istringstream lines(listed.out);
    std::vector<std::string> listedNames;
    for (std::string line; std::getline(lines, line);) {
        std::istringstream words(line);
        std::string name, library;
        words >> name >> library;
        EXPECT_FALSE(library.empty()) << "no library or call for " << name;
        listedNames.push_back(name);
    }
    EXPECT_EQ(listedNames, names);
    const CommandOutcome help = image({"--help"});
    for (const std::string& name : names)
        EXPECT_NE(help.out.find(name), std::string::npos) << name;
}

TEST_F(PicturePresetTest, AFlagThatContradictsThePresetIsRefusedWithTheReasonAndNothingWritten)
{
    struct Case { std::vector<std::string> flags; std::string reason; };
    const Case cases[] = {
        {{"--for", "tft_espi-pushImage", "--format", "lvgl9"}, "--for tft_espi-pushImage writes c, bytes or raw, not --format lvgl9"},
        {{"--for", "micropython-RGB565", "--format", "lvgl9-bin"}, "writes c, bytes, raw or micropython, not --format lvgl9-bin"},
        {{"--for", "lvgl9-RGB565", "--format", "lvgl8"}, "writes c, bytes, raw, lvgl9 or lvgl9-bin, not --format lvgl8"},
        {{"--for", "lvgl9-RGB565", "--swap"}, "--swap: --for lvgl9-RGB565 fixes the byte order"},
        {{"--for", "tft_espi-pushImage", "--swap"}, "--swap: --for tft_espi-pushImage fixes the byte order"},
        {{"--for", "lvgl9-RGB565_SWAPPED", "--alpha"}, "--alpha: --for lvgl9-RGB565_SWAPPED has no alpha plane"},
        {{"--for", "lvgl9-RGB565", "--frames"}, "--frames: the lvgl9 form holds one picture"},
        {{"--for", "adafruit-drawBitmap", "--pixels", "mono-hmsb"}, "--pixels mono-hmsb: --for adafruit-drawBitmap writes mono-hlsb"},
        {{"--for", "epaper-acep7", "--palette", "spectra6"}, "--palette spectra6: --for epaper-acep7 writes the panel's own colours (acep7)"},
        {{"--for", "ssd1306-buffer", "--raw-in", "8x8"}, "--raw-in reads a format given with --pixels"},
        {{"--for", "drawBitmap"}, "'drawBitmap' is no preset; --for list shows them"},
        {{"--for", "lvgl9-rgb565"}, "'lvgl9-rgb565' is no preset"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.flags));
        std::vector<std::string> arguments = c.flags;
        arguments.insert(arguments.end(), {"-o", scratch.path("out"), scratch.path("logo.png")});
        const CommandOutcome refused = image(arguments);
        EXPECT_EQ(refused.status, 2);
        EXPECT_NE(refused.err.find(c.reason), std::string::npos) << refused.err;
        EXPECT_FALSE(fileExists(scratch.path("out")));
    }
}

TEST_F(PicturePresetTest, EachPresetBeyondRgb565IsReadAsItsLibraryReadsIt)
{
    std::string inkArgb, greysArgb, greysDecimal;
    for (std::uint32_t y = 0; y < InkHeight; ++y)
        for (std::uint32_t x = 0; x < InkWidth; ++x)
            inkArgb += inkLit(x, y) ? "ffffffff\n" : "ff000000\n";
    for (std::uint8_t grey : Greys) {
        char line[16];
        std::snprintf(line, sizeof line, "ff%02x%02x%02x\n", grey, grey, grey);
        greysArgb += line;
        greysDecimal += std::to_string(grey) + "\n";
    }
    const std::string colours = "ffff0000\nff00ff00\nff0000ff\nff000000\nff000000\nffff00ff\nffffff00\nff00ffff\n";
    const std::string rgb = "ff0000\n00ff00\n0000ff\n000000\n000000\nff00ff\nffff00\n00ffff\n";
    // A reader's C source, or for MicroPython the framebuf format it is read in.
    struct Case { std::string preset; std::string picture; const char* reader; std::string framebuf; std::string read; };
    const Case cases[] = {
        {"adafruit-drawBitmap", "ink.png", DrawBitmapReader, "", inkRead()},
        {"adafruit-drawXBitmap", "ink.png", DrawXBitmapReader, "", inkRead()},
        {"u8g2-drawXBM", "ink.png", DrawXbmReader, "", inkRead()},
        {"ssd1306-buffer", "ink.png", Ssd1306Reader, "", inkRead()},
        {"adafruit-drawGrayscaleBitmap", "greys.png", BytePerPixelReader, "", greysRead(8)},
        // RGB332 as ffmpeg's rgb8 and TFT_eSPI's color565to332 hold red 0xE0, green 0x1C, blue 0x03.
        {"tft_espi-sprite8", "logo.png", BytePerPixelReader, "", "224 28 3 0\n0 227 252 31\n"},
        {"lovyangfx-rgb332", "logo.png", BytePerPixelReader, "", "224 28 3 0\n0 227 252 31\n"},
        {"tft_espi-sprite4", "logo.png", Sprite4Reader, "", OverBlack},
        {"ili9488-rgb666", "logo.png", Rgb666Reader, "", "fc0000\n00fc00\n0000fc\n000000\n000000\nfc00fc\nfcfc00\n00fcfc\n"},
        // GxEPD2_7C's codes: black 0, white 1, green 2, blue 3, red 4, yellow 5; Waveshare's
        // epd7in3e: black 0, white 1, yellow 2, red 3, blue 5, green 6.
        {"gxepd2-3colour", "bwr.png", ThreeColourReader, "", "0 1 2 0 1 2 0 1 2\n1 2 0 1 2 0 1 2 0\n"},
        {"epaper-acep7", "panel.png", PanelCodesReader, "", "0 1 4 2 3 5\n"},
        {"epaper-spectra6", "panel.png", PanelCodesReader, "", "0 1 3 6 5 2\n"},
        {"micropython-MONO_VLSB", "ink.png", nullptr, "MONO_VLSB", inkRead()},
        {"micropython-MONO_HLSB", "ink.png", nullptr, "MONO_HLSB", inkRead()},
        {"micropython-MONO_HMSB", "ink.png", nullptr, "MONO_HMSB", inkRead()},
        {"micropython-GS2_HMSB", "greys.png", nullptr, "GS2_HMSB", greysRead(2)},
        {"micropython-GS4_HMSB", "greys.png", nullptr, "GS4_HMSB", greysRead(4)},
        {"micropython-GS8", "greys.png", nullptr, "GS8", greysRead(8)},
        {"lvgl9-I1", "ink.png", Lvgl9FormatsReader, "", inkArgb},
        {"lvgl9-I2", "greys.png", Lvgl9FormatsReader, "", greysArgb},
        {"lvgl9-I4", "logo.png", Lvgl9FormatsReader, "", colours},
        {"lvgl9-I8", "logo.png", Lvgl9FormatsReader, "", colours},
        {"lvgl9-L8", "greys.png", Lvgl9FormatsReader, "", greysDecimal},
        {"lvgl9-A8", "logo.png", Lvgl9FormatsReader, "", "255\n255\n255\n0\n128\n255\n255\n255\n"},
        {"lvgl9-RGB888", "logo.png", Lvgl9FormatsReader, "", rgb},
        {"lvgl9-XRGB8888", "logo.png", Lvgl9FormatsReader, "", rgb},
        {"lvgl9-ARGB8888", "logo.png", Lvgl9FormatsReader, "", "ffff0000\nff00ff00\nff0000ff\n00ffffff\n80000000\nffff00ff\nffffff00\nff00ffff\n"},
        {"lvgl9-ARGB8565", "logo.png", Lvgl9FormatsReader, "", WithAlpha},
    };
    mkdir(scratch.path("lvgl").c_str(), 0755);
    writeFile(scratch.path("lvgl/lvgl.h"), Lvgl9Header);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.preset);
        const bool lvgl = c.preset.starts_with("lvgl9-");
        const std::string output = scratch.path(c.reader == nullptr ? "logo.py" : lvgl ? "logo.c" : "logo.h");
        const CommandOutcome converted = image({"--for", c.preset, "--name", "logo", "-o", output, scratch.path(c.picture)});
        ASSERT_EQ(converted.status, 0) << converted.err;
        if (c.reader == nullptr) {
            if (microPythonInstalled()) {
                EXPECT_EQ(runInMicroPython(output, "import framebuf\n"
                                                   "fb = framebuf.FrameBuffer(bytearray(m.DATA), m.WIDTH, m.HEIGHT, framebuf." + c.framebuf + ")\n"
                                                   "for y in range(m.HEIGHT):\n"
                                                   "    print(' '.join('%d' % fb.pixel(x, y) for x in range(m.WIDTH)))\n"),
                          c.read);
            }
            continue;
        }
        for (const char* compiler : {"gcc", "g++"}) {
            std::vector<std::string> flags = {compiler == std::string("gcc") ? "-std=c99" : "-std=c++20"};
            if (lvgl)
                flags.push_back(output);
            EXPECT_EQ(compileAndRun(scratch, compiler, c.reader, flags), c.read) << compiler;
        }
    }
}
