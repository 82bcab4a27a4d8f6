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

class PicturePresetTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // 4x2: six colours RGB565 holds exactly, a clear white and a half-clear black, which
        // over black are black; with an alpha plane they keep their colour and alpha.
        const std::vector<std::uint8_t> rgba = {255, 0, 0, 255,     0, 255, 0, 255,   0, 0, 255, 255,   255, 255, 255, 0,
                                                0, 0, 0, 128,       255, 0, 255, 255, 255, 255, 0, 255, 0, 255, 255, 255};
        writePng(scratch.path("logo.png"), 4, 2, rgba, PngKind::Rgba8);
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
