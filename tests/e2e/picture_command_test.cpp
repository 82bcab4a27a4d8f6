// quorvel-image run as a process on pictures the test writes: each form read back the way
// its reader reads it (a compiler, python3, ffmpeg), every PNG and JPEG kind, broken files
// refused one by one while the others still go through, outputs never left half written,
// and usage errors. Expected words come from the pictures' own pixels.
#include "picture_run.h"
#include "test_pictures.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <sys/stat.h>
#include <string>
#include <vector>

namespace {

class PictureCommandTest : public ::testing::Test {
protected:
    ScratchFolder scratch;
};

// Compiles `program` beside the header and runs it; its standard output.
std::string compileAndRun(const ScratchFolder& scratch, const std::string& compiler, const std::string& program,
                          const std::vector<std::string>& flags = {})
{
    const bool cxx = compiler == "g++";
    const std::string source = scratch.path(cxx ? "reader.cpp" : "reader.c");
    writeFile(source, program);
    std::vector<std::string> argv = {compiler, "-Wall", "-Wextra", "-Werror", "-pedantic", "-I", scratch.root(), "-o",
                                     scratch.path("reader"), source};
    argv.insert(argv.end(), flags.begin(), flags.end());
    const CommandOutcome compiled = run(argv);
    EXPECT_EQ(compiled.status, 0) << compiled.err;
    return run({scratch.path("reader")}).out;
}

}  // namespace

TEST_F(PictureCommandTest, EveryPngKindGivesThePicturesWords)
{
    // Pixels each kind holds exactly: greys for the grey kinds (2-bit greys are 0, 85, 170,
    // 255), four colours and clear for the palette; clear pixels composite to black.
    std::vector<std::uint8_t> colour = testPixels(), grey, twoBit, palette, alpha16;
    for (std::size_t at = 0; at < colour.size(); at += 4) {
        const std::uint8_t value = colour[at];
        grey.insert(grey.end(), {value, value, value, 255});
        const std::uint8_t level = static_cast<std::uint8_t>(at / 4 % 4 * 85);
        twoBit.insert(twoBit.end(), {level, level, level, 255});
        const bool clear = at / 4 % 5 == 0;
        palette.insert(palette.end(), {static_cast<std::uint8_t>(clear ? 0 : level), 200, 50, static_cast<std::uint8_t>(clear ? 0 : 255)});
        alpha16.insert(alpha16.end(), {static_cast<std::uint8_t>(clear ? 0 : value), static_cast<std::uint8_t>(clear ? 0 : value),
                                       static_cast<std::uint8_t>(clear ? 0 : value), static_cast<std::uint8_t>(clear ? 0 : 255)});
    }
    std::vector<std::uint8_t> paletteShown = palette;
    for (std::size_t at = 0; at < paletteShown.size(); at += 4)
        if (paletteShown[at + 3] == 0)
            paletteShown[at] = paletteShown[at + 1] = paletteShown[at + 2] = 0;
    struct Case { const char* what; PngKind kind; const std::vector<std::uint8_t>& pixels; const std::vector<std::uint8_t>& shown; };
    const Case cases[] = {
        {"RGBA", PngKind::Rgba8, colour, colour},
        {"RGB", PngKind::Rgb8, colour, colour},
        {"interlaced", PngKind::InterlacedRgba8, colour, colour},
        {"16-bit RGB", PngKind::Rgb16, colour, colour},
        {"grey", PngKind::Grey8, grey, grey},
        {"2-bit grey", PngKind::Grey2, twoBit, twoBit},
        {"palette with tRNS", PngKind::PaletteWithTransparency, palette, paletteShown},
        {"16-bit grey and alpha", PngKind::GreyAlpha16, alpha16, alpha16},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        writePng(scratch.path("in.png"), Width, Height, c.pixels, c.kind);
        const CommandOutcome result = image({"--format", "raw", "-o", scratch.path("out.raw"), scratch.path("in.png")});
        ASSERT_EQ(result.status, 0) << result.err;
        EXPECT_EQ(result.err, "");
        EXPECT_EQ(ffmpegReading(scratch.path("out.raw"), "rgb565be", Width, Height), widened(wordsOf(c.shown)));
    }
}

TEST_F(PictureCommandTest, RawByteOrderAndChannelOrderAsFfmpegReadsThem)
{
    writePng(scratch.path("in.png"), Width, Height, testPixels(), PngKind::Rgb8);
    struct Case { std::vector<std::string> flags; const char* ffmpegFormat; WordRounding rounding; };
    const Case cases[] = {
        {{}, "rgb565be", WordRounding::Nearest},
        {{"--swap"}, "rgb565le", WordRounding::Nearest},
        {{"--bgr"}, "bgr565be", WordRounding::Nearest},
        {{"--bgr", "--swap", "--truncate"}, "bgr565le", WordRounding::Truncate},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ffmpegFormat);
        std::vector<std::string> arguments = {"--format", "raw", "-o", scratch.path("out.raw"), scratch.path("in.png")};
        arguments.insert(arguments.begin(), c.flags.begin(), c.flags.end());
        ASSERT_EQ(image(arguments).status, 0);
        EXPECT_EQ(ffmpegReading(scratch.path("out.raw"), c.ffmpegFormat, Width, Height),
                  widened(wordsOf(testPixels(), c.rounding)));
    }
}

TEST_F(PictureCommandTest, BackgroundAndKeyTakeEveryColourFormTheConverterReads)
{
    // One transparent pixel and one opaque white one; the words hand-worked: (0, 0, 255) is
    // 0x001F, navy (0, 0, 128) rounds blue to 31 * 128 / 255 = 15.6 -> 16, 0x0010.
    writePng(scratch.path("in.png"), 2, 1, {0, 0, 0, 0, 255, 255, 255, 255}, PngKind::Rgba8);
    struct Case { std::vector<std::string> flags; std::string raw; };
    const Case cases[] = {
        {{"--background", "rgb(0 0 255)"}, std::string("\x00\x1F\xFF\xFF", 4)},
        {{"--background", "navy"}, std::string("\x00\x10\xFF\xFF", 4)},
        {{"--key", "0x1F"}, std::string("\x00\x1F\xFF\xFF", 4)},
        {{"--background", "#00F"}, std::string("\x00\x1F\xFF\xFF", 4)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.flags.back());
        std::vector<std::string> arguments = {"--format", "raw", scratch.path("in.png")};
        arguments.insert(arguments.begin(), c.flags.begin(), c.flags.end());
        const CommandOutcome result = image(arguments);
        ASSERT_EQ(result.status, 0) << result.err;
        EXPECT_EQ(result.out, c.raw);
    }
}

TEST_F(PictureCommandTest, CHeadersCompileAsCAndCxxAndHoldTheWords)
{
    writePng(scratch.path("my-logo@2x.png"), Width, Height, testPixels(), PngKind::Rgb8);
    const std::vector<std::uint16_t> words = wordsOf(testPixels());
    std::vector<std::uint16_t> swappedWords, bytes, swappedBytes;
    for (std::uint16_t word : words) {
        swappedWords.push_back(swapped(word));
        bytes.insert(bytes.end(), {static_cast<std::uint16_t>(word >> 8), static_cast<std::uint16_t>(word & 0xFF)});
        swappedBytes.insert(swappedBytes.end(), {static_cast<std::uint16_t>(word & 0xFF), static_cast<std::uint16_t>(word >> 8)});
    }
    const std::string reader =
        "#include \"my-logo@2x.h\"\n#include <stdio.h>\n"
        "int main(void) {\n"
        "    printf(\"%d %d\\n\", my_logo_2x_WIDTH, my_logo_2x_HEIGHT);\n"
        "    for (unsigned i = 0; i < sizeof my_logo_2x / sizeof my_logo_2x[0]; ++i)\n"
        "        printf(sizeof my_logo_2x[0] == 2 ? \"%04x\\n\" : \"%02x\\n\", (unsigned)my_logo_2x[i]);\n"
        "    return 0;\n}\n";
    struct Case { std::vector<std::string> flags; std::string printed; };
    const Case cases[] = {
        {{}, hexLines(words)},
        {{"--swap"}, hexLines(swappedWords)},
        {{"--format", "bytes"}, hexLines(bytes, 2)},
        {{"--format", "bytes", "--swap"}, hexLines(swappedBytes, 2)},
    };
    for (const Case& c : cases) {
        std::vector<std::string> arguments = {"-o", scratch.root() + "/", scratch.path("my-logo@2x.png")};
        arguments.insert(arguments.begin(), c.flags.begin(), c.flags.end());
        ASSERT_EQ(image(arguments).status, 0);
        for (const char* compiler : {"gcc", "g++"}) {
            SCOPED_TRACE(testing::Message() << compiler << " " << c.flags.size());
            EXPECT_EQ(compileAndRun(scratch, compiler, reader), "7 5\n" + c.printed);
        }
    }
}

TEST_F(PictureCommandTest, CHeaderCompilesForAvrWithTheWordsInFlash)
{
    if (run({"avr-gcc", "--version"}).status != 0)
        GTEST_SKIP() << "avr-gcc is not installed (Debian: gcc-avr avr-libc)";
    writePng(scratch.path("logo.png"), Width, Height, testPixels(), PngKind::Rgb8);
    ASSERT_EQ(image({"-o", scratch.path("logo.h"), scratch.path("logo.png")}).status, 0);
    writeFile(scratch.path("board.c"),
              "#include \"logo.h\"\n"
              "uint16_t pixel(unsigned i) { return pgm_read_word(&logo[i]); }\n"
              "unsigned size(void) { return sizeof logo + logo_WIDTH * logo_HEIGHT; }\n");
    const CommandOutcome compiled = run({"avr-gcc", "-mmcu=atmega328p", "-Os", "-Wall", "-Wextra", "-Werror", "-c", "-o",
                                         scratch.path("board.o"), scratch.path("board.c")});
    ASSERT_EQ(compiled.status, 0) << compiled.err;
    // In flash, the words sit in .progmem.data, not in the RAM's .data.
    const CommandOutcome sections = run({"avr-objdump", "-h", scratch.path("board.o")});
    EXPECT_NE(sections.out.find(".progmem.data"), std::string::npos) << sections.out;
}

TEST_F(PictureCommandTest, MicroPythonModuleReadByPython)
{
    writePng(scratch.path("icon.png"), Width, Height, testPixels(), PngKind::Rgb8);
    const std::vector<std::uint16_t> words = wordsOf(testPixels());
    std::string highFirst, lowFirst;
    char pair[8];
    for (std::uint16_t word : words) {
        std::snprintf(pair, sizeof pair, "%04x", word);
        highFirst += pair;
        std::snprintf(pair, sizeof pair, "%04x", swapped(word));
        lowFirst += pair;
    }
    const std::string reader = "print(m.WIDTH, m.HEIGHT, m.DATA.hex(), getattr(m, 'ALPHA', b'').hex())\n";
    struct Case { std::vector<std::string> flags; std::string printed; };
    const Case cases[] = {
        {{}, "7 5 " + highFirst + " \n"},
        {{"--swap"}, "7 5 " + lowFirst + " \n"},
        {{"--alpha"}, "7 5 " + highFirst + " " + std::string(Width * Height * 2, 'f') + "\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.flags.size());
        std::vector<std::string> arguments = {"--format", "micropython", "-o", scratch.path("icon.py"), scratch.path("icon.png")};
        arguments.insert(arguments.begin(), c.flags.begin(), c.flags.end());
        ASSERT_EQ(image(arguments).status, 0);
        EXPECT_EQ(runWithModule(scratch.path("icon.py"), reader), c.printed);
    }
}

namespace {

// The declarations LVGL's headers give these descriptors, as its documentation lays them out.
constexpr const char* Lvgl9Header =
    "#include <stdint.h>\n"
    "#define LV_IMAGE_HEADER_MAGIC 0x19\n"
    "#define LV_COLOR_FORMAT_RGB565 0x12\n"
    "#define LV_COLOR_FORMAT_RGB565A8 0x14\n"
    "typedef struct { uint32_t magic : 8; uint32_t cf : 8; uint32_t flags : 16; uint32_t w : 16; uint32_t h : 16;\n"
    "                 uint32_t stride : 16; uint32_t reserved_2 : 16; } lv_image_header_t;\n"
    "typedef struct { lv_image_header_t header; uint32_t data_size; const uint8_t* data; const void* reserved; } lv_image_dsc_t;\n";
constexpr const char* Lvgl8Header =
    "#include <stdint.h>\n"
    "#define LV_COLOR_DEPTH 16\n"
    "#define LV_IMG_CF_TRUE_COLOR 4\n"
    "#define LV_IMG_CF_TRUE_COLOR_ALPHA 5\n"
    "#define LV_ATTRIBUTE_MEM_ALIGN\n"
    "typedef struct { uint32_t cf : 5; uint32_t always_zero : 3; uint32_t reserved : 2; uint32_t w : 11; uint32_t h : 11; } lv_img_header_t;\n"
    "typedef struct { lv_img_header_t header; uint32_t data_size; const uint8_t* data; } lv_img_dsc_t;\n";

// Reads each pixel as LVGL does on a little-endian board: a uint16_t from memory (LVGL 8 with
// LV_COLOR_16_SWAP builds it from the swapped bytes), the alpha plane after the words in
// LVGL 9, the alpha byte after each word in LVGL 8.
constexpr const char* LvglReader =
    "#include \"lvgl/lvgl.h\"\n#include <stdio.h>\n#include <string.h>\n"
    "#ifdef LVGL8\n#define DSC lv_img_dsc_t\n#else\n#define DSC lv_image_dsc_t\n#endif\n"
    "extern const DSC logo;\n"
    "int main(void) {\n"
    "    unsigned w = logo.header.w, h = logo.header.h, n = w * h;\n"
    "#ifdef LVGL8\n"
    "    unsigned size = logo.header.cf == LV_IMG_CF_TRUE_COLOR_ALPHA ? 3 : 2;\n"
    "    printf(\"%u %u %u %u\\n\", (unsigned)logo.header.cf, w, h, (unsigned)logo.data_size);\n"
    "    for (unsigned i = 0; i < n; ++i) {\n"
    "        const uint8_t* p = logo.data + i * size;\n"
    "        unsigned word = LV_COLOR_16_SWAP ? p[0] << 8 | p[1] : p[1] << 8 | p[0];\n"
    "        printf(size == 3 ? \"%04x %02x\\n\" : \"%04x\\n\", word, size == 3 ? p[2] : 0);\n"
    "    }\n"
    "#else\n"
    "    printf(\"%x %x %u %u %u %u\\n\", (unsigned)logo.header.magic, (unsigned)logo.header.cf, w, h,\n"
    "           (unsigned)logo.header.stride, (unsigned)logo.data_size);\n"
    "    for (unsigned i = 0; i < n; ++i) {\n"
    "        uint16_t word; memcpy(&word, logo.data + 2 * i, 2);\n"
    "        if (logo.header.cf == LV_COLOR_FORMAT_RGB565A8) printf(\"%04x %02x\\n\", word, logo.data[2 * n + i]);\n"
    "        else printf(\"%04x\\n\", word);\n"
    "    }\n"
    "#endif\n"
    "    return 0;\n}\n";

}  // namespace

TEST_F(PictureCommandTest, LvglDescriptorsCompileAndHoldThePixels)
{
    std::vector<std::uint8_t> pixels = testPixels();
    for (std::size_t at = 3; at < pixels.size(); at += 4)
        pixels[at] = static_cast<std::uint8_t>(at * 7);
    writePng(scratch.path("logo.png"), Width, Height, pixels, PngKind::Rgba8);
    // With --alpha the colours are kept as they are; without, composited over black.
    std::vector<std::uint8_t> overBlack = pixels;
    for (std::size_t at = 0; at < overBlack.size(); at += 4)
        for (int channel = 0; channel < 3; ++channel)
            overBlack[at + channel] = static_cast<std::uint8_t>((pixels[at + channel] * pixels[at + 3] + 127) / 255);
    const std::vector<std::uint16_t> kept = wordsOf(pixels);
    std::string opaqueWords = hexLines(wordsOf(overBlack)), withAlpha;
    for (std::size_t index = 0; index < kept.size(); ++index) {
        char line[16];
        std::snprintf(line, sizeof line, "%04x %02x\n", kept[index], pixels[index * 4 + 3]);
        withAlpha += line;
    }
    writeFile(scratch.path("lvgl/lvgl.h"), "");
    struct Case { std::string form; bool alpha; std::string swap; std::string printed; };
    const Case cases[] = {
        {"lvgl9", false, "", "19 12 7 5 14 70\n" + opaqueWords},
        {"lvgl9", true, "", "19 14 7 5 14 105\n" + withAlpha},
        {"lvgl8", false, "0", "4 7 5 70\n" + opaqueWords},
        {"lvgl8", false, "1", "4 7 5 70\n" + opaqueWords},
        {"lvgl8", true, "1", "5 7 5 105\n" + withAlpha},
    };
    mkdir(scratch.path("lvgl").c_str(), 0755);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.form + (c.alpha ? " alpha" : "") + " swap " + c.swap);
        writeFile(scratch.path("lvgl/lvgl.h"), c.form == "lvgl9" ? Lvgl9Header : Lvgl8Header);
        std::vector<std::string> arguments = {"--format", c.form, "-o", scratch.path("logo.c"), scratch.path("logo.png")};
        if (c.alpha)
            arguments.insert(arguments.begin(), "--alpha");
        ASSERT_EQ(image(arguments).status, 0);
        std::vector<std::string> flags = {scratch.path("logo.c"), "-std=c99"};
        if (c.form == "lvgl8")
            flags.insert(flags.end(), {"-DLVGL8", "-DLV_COLOR_16_SWAP=" + c.swap});
        EXPECT_EQ(compileAndRun(scratch, "gcc", LvglReader, flags), c.printed);
    }
}

TEST_F(PictureCommandTest, EachLibraryInTheReadmeTableReadsTheRightColours)
{
    // Two ways a library takes the data: the array's uint16_t values (Adafruit GFX's
    // pgm_read_word, LovyanGFX's rgb565_t, TFT_eSPI with setSwapBytes(true), which swaps each
    // value into the high-byte-first order the panel takes, MicroPython's framebuf reading
    // little-endian words), or the bytes as they lie in memory, high byte first on the wire
    // (TFT_eSPI without setSwapBytes, LovyanGFX's swap565_t, blit_buffer, a raw file sent on).
    writePng(scratch.path("logo.png"), Width, Height, testPixels(), PngKind::Rgb8);
    const std::string words = hexLines(wordsOf(testPixels()));
    const std::string values = "#include \"logo.h\"\n#include <stdio.h>\n"
                               "int main(void) { for (unsigned i = 0; i < logo_WIDTH * logo_HEIGHT; ++i)"
                               " printf(\"%04x\\n\", logo[i]); return 0; }\n";
    const std::string wire = "#include \"logo.h\"\n#include <stdio.h>\n"
                             "int main(void) { const unsigned char* b = (const unsigned char*)logo;"
                             " for (unsigned i = 0; i < logo_WIDTH * logo_HEIGHT; ++i)"
                             " printf(\"%02x%02x\\n\", b[2 * i], b[2 * i + 1]); return 0; }\n";
    struct Case { const char* library; std::vector<std::string> flags; const std::string& reader; };
    const Case cases[] = {
        {"TFT_eSPI pushImage with setSwapBytes(true); Adafruit GFX drawRGBBitmap; LovyanGFX rgb565_t", {}, values},
        {"TFT_eSPI pushImage without setSwapBytes; LovyanGFX swap565_t", {"--swap"}, wire},
        {"bytes sent as they lie", {"--format", "bytes"}, wire},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.library);
        std::vector<std::string> arguments = {"-o", scratch.path("logo.h"), scratch.path("logo.png")};
        arguments.insert(arguments.begin(), c.flags.begin(), c.flags.end());
        ASSERT_EQ(image(arguments).status, 0);
        EXPECT_EQ(compileAndRun(scratch, "gcc", c.reader), words);
    }
    const std::string python = "order = sys.argv[2]\n"
                               "for i in range(m.WIDTH * m.HEIGHT): print('%04x' % struct.unpack_from(order + 'H', m.DATA, 2 * i)[0])\n";
    struct PythonCase { const char* library; std::vector<std::string> flags; const char* order; };
    const PythonCase pythonCases[] = {
        {"MicroPython framebuf RGB565 (little-endian words)", {"--swap"}, "<"},
        {"ST7789 drivers' blit_buffer (bytes high first on the wire)", {}, ">"},
    };
    for (const PythonCase& c : pythonCases) {
        SCOPED_TRACE(c.library);
        std::vector<std::string> arguments = {"--format", "micropython", "-o", scratch.path("logo.py"), scratch.path("logo.png")};
        arguments.insert(arguments.begin(), c.flags.begin(), c.flags.end());
        ASSERT_EQ(image(arguments).status, 0);
        EXPECT_EQ(runWithModule(scratch.path("logo.py"), python, {c.order}), words);
    }
}
