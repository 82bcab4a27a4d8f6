// quorvel-image run as a process on pictures the test writes: each form read back the way
// its reader reads it (a compiler, python3, ffmpeg), every PNG and JPEG kind, broken files
// refused one by one while the others still go through, outputs never left half written,
// and usage errors. Expected words come from the pictures' own pixels.
#include "lvgl_declarations.h"
#include "picture_run.h"
#include "test_pictures.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <sys/stat.h>
#include <string>
#include <vector>

namespace {

// Runs the converter on pictures written into a scratch folder and hands the result to an
// independent reader. GoogleTest builds a new fixture for each test, so tests share no files.
// Cases inside one test do share them: a loop overwrites the same input and output names. That is
// why the exit status is asserted first, as a failed run could otherwise leave the previous case's
// output to be read as this one's. Flags go in front of a fixed argument list, so a case lists
// just what sets it apart.
class PictureCommandTest : public ::testing::Test {
protected:
    ScratchFolder scratch;
};

}  // namespace

// Writes the same small picture in eight PNG kinds and reads each raw output back through ffmpeg.
// Kinds that cannot hold the full colours get a picture of their own, built below from the same
// pixels, so a mismatch means a decoding fault and not a loss made while writing the PNG.
TEST_F(PictureCommandTest, EveryPngKindGivesThePicturesWords)
{
    // Pixels each kind holds exactly: greys for the grey kinds (2-bit greys are 0, 85, 170,
    // 255), four colours and clear for the palette; clear pixels composite to black.
    std::vector<std::uint8_t> colour = testPixels(), grey, twoBit, palette, alpha16;
    // The offset moves by one RGBA pixel, four bytes at a time, so at / 4 is the pixel's number.
    // All four derived pictures grow in step and keep the size of the colour one.
    for (std::size_t at = 0; at < colour.size(); at += 4) {
        const std::uint8_t value = colour[at];
        grey.insert(grey.end(), {value, value, value, 255});
        // Pixel numbers 0, 1, 2, 3 give 0, 85, 170, 255 and pixel 4 starts again at 0, so the
        // 2-bit greys sit exactly on their four levels.
        const std::uint8_t level = static_cast<std::uint8_t>(at / 4 % 4 * 85);
        twoBit.insert(twoBit.end(), {level, level, level, 255});
        // Pixels 0, 5, 10 and so on are clear. The step of five does not divide evenly into the
        // cycle of four levels, so the clear pixels fall on every level in turn.
        const bool clear = at / 4 % 5 == 0;
        // A clear pixel keeps green 200 and blue 50 under alpha 0. The palette thus needs five
        // entries, four opaque and one clear, and a converter that ignored tRNS would show that
        // hidden colour instead of black.
        palette.insert(palette.end(), {static_cast<std::uint8_t>(clear ? 0 : level), 200, 50, static_cast<std::uint8_t>(clear ? 0 : 255)});
        // Clear pixels are stored as plain black here, so this picture is also its own expected
        // result once composited over black. The opaque ones carry the grey value in all three
        // channels.
        alpha16.insert(alpha16.end(), {static_cast<std::uint8_t>(clear ? 0 : value), static_cast<std::uint8_t>(clear ? 0 : value),
                                       static_cast<std::uint8_t>(clear ? 0 : value), static_cast<std::uint8_t>(clear ? 0 : 255)});
    }
    // The expected picture differs from the written one only at the clear pixels, whose stored (0,
    // 200, 50) has to come out as (0, 0, 0).
    std::vector<std::uint8_t> paletteShown = palette;
    for (std::size_t at = 0; at < paletteShown.size(); at += 4)
        if (paletteShown[at + 3] == 0)
            paletteShown[at] = paletteShown[at + 1] = paletteShown[at + 2] = 0;
    // The last two members are references to the vectors above, so those must stay alive and
    // unchanged while the cases run. The first is what goes into the PNG, the second what the
    // output must show.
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
        // The assertion ends the test at the first failed run. Carrying on would compare out.raw
        // from an earlier kind with this kind's pixels.
        ASSERT_EQ(result.status, 0) << result.err;
        // A picture that converts well must also do so silently: a warning on stderr fails the
        // case even when the status is 0.
        EXPECT_EQ(result.err, "");
        // Without flags a raw file has the high byte first, hence rgb565be. The expected words go
        // through widened() because ffmpeg's reading is compared as channels, not as 16-bit words.
        EXPECT_EQ(ffmpegReading(scratch.path("out.raw"), "rgb565be", Width, Height), widened(wordsOf(c.shown)));
    }
}

// Checks that the order flags change how words are laid out and nothing else. Each case tells
// ffmpeg the layout the flags should have produced, and the picture it then reads must be the same
// one.
TEST_F(PictureCommandTest, RawByteOrderAndChannelOrderAsFfmpegReadsThem)
{
    writePng(scratch.path("in.png"), Width, Height, testPixels(), PngKind::Rgb8);
    struct Case { std::vector<std::string> flags; const char* ffmpegFormat; WordRounding rounding; };
    // Big-endian is the default, --swap makes it little-endian and --bgr exchanges the red and
    // blue fields. The last case joins both with --truncate, to show that rounding and the two
    // orders do not disturb each other.
    const Case cases[] = {
        {{}, "rgb565be", WordRounding::Nearest},
        {{"--swap"}, "rgb565le", WordRounding::Nearest},
        {{"--bgr"}, "bgr565be", WordRounding::Nearest},
        {{"--bgr", "--swap", "--truncate"}, "bgr565le", WordRounding::Truncate},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ffmpegFormat);
        std::vector<std::string> arguments = {"--format", "raw", "-o", scratch.path("out.raw"), scratch.path("in.png")};
        // Flags are put before -o and the input. The first case has none, and inserting an empty
        // range leaves the list as it is.
        arguments.insert(arguments.begin(), c.flags.begin(), c.flags.end());
        ASSERT_EQ(image(arguments).status, 0);
        // The expected side takes only the rounding from the case. A wrong byte or channel order
        // therefore shows up as wrong colours, since the format name given to ffmpeg no longer
        // fits the data.
        EXPECT_EQ(ffmpegReading(scratch.path("out.raw"), c.ffmpegFormat, Width, Height),
                  widened(wordsOf(testPixels(), c.rounding)));
    }
}

// Compares --truncate with ffmpeg's own conversion of the same PNG, byte for byte, so no expected
// word is worked out in the test.
TEST_F(PictureCommandTest, TruncatedWordsAreThoseFfmpegWritesWithoutDithering)
{
    // Every channel value once, so each truncation step is crossed. ffmpeg dithers 16-bit
    // output on its default scaler path; the nearest-neighbour scaler truncates as
    // color565() does, and that is the conversion the man pages name.
    std::vector<std::uint8_t> ramp;
    // Red runs up, green runs down and blue is the counter with some bits flipped, so each channel
    // takes all 256 values once in a different order. Value 0 gives (0, 255, 90) and value 255
    // gives (255, 0, 165), which keeps mixed-up channels from passing.
    for (int value = 0; value < 256; ++value)
        ramp.insert(ramp.end(), {static_cast<std::uint8_t>(value), static_cast<std::uint8_t>(255 - value),
                                 static_cast<std::uint8_t>(value ^ 0x5A), 255});
    writePng(scratch.path("ramp.png"), 256, 1, ramp, PngKind::Rgb8);
    struct Case { std::vector<std::string> flags; const char* ffmpegFormat; };
    // Truncation appears in each case because ffmpeg is the reference here; the plain nearest
    // rounding would differ from it. The cases vary only channel and byte order.
    const Case cases[] = {
        {{"--truncate"}, "rgb565be"},
        {{"--truncate", "--bgr"}, "bgr565be"},
        {{"--truncate", "--bgr", "--swap"}, "bgr565le"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ffmpegFormat);
        std::vector<std::string> arguments = {"--format", "raw", "-o", scratch.path("out.raw"), scratch.path("ramp.png")};
        arguments.insert(arguments.begin(), c.flags.begin(), c.flags.end());
        ASSERT_EQ(image(arguments).status, 0);
        // The final "-" sends the raw frame to stdout, where run() collects it. The neighbor flag
        // must stay: on the default scaler path the output is dithered and the bytes would not
        // match.
        const CommandOutcome ffmpeg = run({"ffmpeg", "-v", "error", "-i", scratch.path("ramp.png"), "-sws_flags", "neighbor",
                                           "-f", "rawvideo", "-pix_fmt", c.ffmpegFormat, "-"});
        ASSERT_EQ(ffmpeg.status, 0) << ffmpeg.err;
        // Both sides are 256 pixels of two bytes, 512 bytes in all, and must agree exactly.
        EXPECT_EQ(readFile(scratch.path("out.raw")), ffmpeg.out);
    }
}

// Each case changes only what replaces the clear pixel. The opaque white pixel beside it must stay
// 0xFFFF, which shows that neither option touches opaque pixels.
TEST_F(PictureCommandTest, BackgroundAndKeyTakeEveryColourFormTheConverterReads)
{
    // One transparent pixel and one opaque white one; the words hand-worked: (0, 0, 255) is
    // 0x001F, navy (0, 0, 128) rounds blue to 31 * 128 / 255 = 15.6 -> 16, 0x0010.
    writePng(scratch.path("in.png"), 2, 1, {0, 0, 0, 0, 255, 255, 255, 255}, PngKind::Rgba8);
    // The expected bytes are built with an explicit length of 4. The first byte is zero, and a
    // string made from the bare literal would stop there and be empty.
    struct Case { std::vector<std::string> flags; std::string raw; };
    // The background is a colour that still has to be narrowed to a word, while 0x1F given to
    // --key is already the word 0x001F. That is why rgb(0 0 255), #00F and 0x1F all end in the
    // same two bytes 00 1F.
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
        // No -o is given, so the raw bytes arrive on stdout and can be compared directly, without
        // a file in between.
        const CommandOutcome result = image(arguments);
        ASSERT_EQ(result.status, 0) << result.err;
        EXPECT_EQ(result.out, c.raw);
    }
}

// Compiles the generated header with real compilers and prints the array, for both element sizes
// and both byte orders. The printed lines must match the words worked out from the pixels.
TEST_F(PictureCommandTest, CHeadersCompileAsCAndCxxInTwoFilesAndHoldTheWords)
{
    writePng(scratch.path("my-logo@2x.png"), Width, Height, testPixels(), PngKind::Rgb8);
    const std::vector<std::uint16_t> words = wordsOf(testPixels());
    // The byte lists are also held as 16-bit numbers, so that hexLines() can print words and bytes
    // alike; only the number of digits differs.
    std::vector<std::uint16_t> swappedWords, bytes, swappedBytes;
    for (std::uint16_t word : words) {
        swappedWords.push_back(swapped(word));
        // A word 0x1234 becomes 0x12, 0x34 here and 0x34, 0x12 in the swapped list below. Without
        // --swap the bytes form has the high byte first.
        bytes.insert(bytes.end(), {static_cast<std::uint16_t>(word >> 8), static_cast<std::uint16_t>(word & 0xFF)});
        swappedBytes.insert(swappedBytes.end(), {static_cast<std::uint16_t>(word & 0xFF), static_cast<std::uint16_t>(word >> 8)});
    }
    // A second file includes the same header: both link into one program.
    writeFile(scratch.path("elsewhere.c"), "#include \"my-logo@2x.h\"\n"
                                           "unsigned bytesSeenElsewhere(void) { return sizeof my_logo_2x; }\n");
    // One program serves both forms: it looks at the size of an element to print four digits or
    // two. It also prints the array's size as the other source file sees it, which proves that
    // file was linked in and read the same array.
    const std::string reader =
        "#include \"my-logo@2x.h\"\n#include <stdio.h>\n"
        "unsigned bytesSeenElsewhere(void);\n"
        "int main(void) {\n"
        "    printf(\"%d %d %u\\n\", my_logo_2x_WIDTH, my_logo_2x_HEIGHT, bytesSeenElsewhere());\n"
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
        // The output is a folder with a trailing slash, so the converter names the header after
        // the picture. The programs include it by that name.
        std::vector<std::string> arguments = {"-o", scratch.root() + "/", scratch.path("my-logo@2x.png")};
        arguments.insert(arguments.begin(), c.flags.begin(), c.flags.end());
        ASSERT_EQ(image(arguments).status, 0);
        for (const char* compiler : {"gcc", "g++"}) {
            SCOPED_TRACE(testing::Message() << compiler << " " << c.flags.size());
            // The first line is width 7, height 5 and 70 bytes. The size is the same in all cases,
            // as 35 words of two bytes and 70 single bytes take equal room.
            EXPECT_EQ(compileAndRun(scratch, compiler, reader, {scratch.path("elsewhere.c")}), "7 5 70\n" + c.printed);
        }
    }
}

// Checks that the header builds for an AVR board without help from the including file, and that
// the array is placed in flash.
TEST_F(PictureCommandTest, CHeaderCompilesForAvrWithTheWordsInFlash)
{
    // The AVR compiler is optional on a developer's machine. The test is skipped, not failed, when
    // asking for its version does not succeed.
    if (run({"avr-gcc", "--version"}).status != 0)
        GTEST_SKIP() << "avr-gcc is not installed (Debian: gcc-avr avr-libc)";
    writePng(scratch.path("logo.png"), Width, Height, testPixels(), PngKind::Rgb8);
    ASSERT_EQ(image({"-o", scratch.path("logo.h"), scratch.path("logo.png")}).status, 0);
    // The source includes nothing but the header, so uint16_t and pgm_read_word() have to come
    // through it. The second function uses the array's size and both macros, so they are compiled
    // too.
    writeFile(scratch.path("board.c"),
              "#include \"logo.h\"\n"
              "uint16_t pixel(unsigned i) { return pgm_read_word(&logo[i]); }\n"
              "unsigned size(void) { return sizeof logo + logo_WIDTH * logo_HEIGHT; }\n");
    // Warnings count as errors, and since the header is included by the source they apply to it as
    // well. The build stops at the object file, as there is no main() to link.
    const CommandOutcome compiled = run({"avr-gcc", "-mmcu=atmega328p", "-Os", "-Wall", "-Wextra", "-Werror", "-c", "-o",
                                         scratch.path("board.o"), scratch.path("board.c")});
    ASSERT_EQ(compiled.status, 0) << compiled.err;
    // In flash, the words sit in .progmem.data, not in the RAM's .data.
    const CommandOutcome sections = run({"avr-objdump", "-h", scratch.path("board.o")});
    EXPECT_NE(sections.out.find(".progmem.data"), std::string::npos) << sections.out;
}

TEST_F(PictureCommandTest, AvrArraysOf32KiBAreWarnedOfWithTheRowsThatFit)
{
    if (run({"avr-gcc", "--version"}).status != 0)
        GTEST_SKIP() << "avr-gcc is not installed (Debian: gcc-avr avr-libc)";
    // avr-gcc is the judge: 128 rows of 128 words are 32768 bytes, which it refuses, and the
    // warning's 127 rows (32767 / 256) is what it takes.
    writeFile(scratch.path("board.c"), "#include \"big.h\"\n"
                                       "uint16_t pixel(unsigned i) { return pgm_read_word(&big[i]); }\n");
    // The two heights sit on either side of the limit: 128 rows make 32768 bytes, 127 rows make
    // 32512.
    struct Case { std::uint32_t height; bool fits; };
    for (const Case c : {Case{128, false}, Case{127, true}}) {
        SCOPED_TRACE(c.height);
        // Every byte of the picture, alpha included, is 200. The content does not matter here,
        // only how large the array gets.
        writePng(scratch.path("big.png"), 128, c.height, std::vector<std::uint8_t>(128 * c.height * 4, 200), PngKind::Rgba8);
        const CommandOutcome result = image({"-o", scratch.path("big.h"), scratch.path("big.png")});
        // Too large an array is warned about and still written, so the status is 0 in both cases.
        // The compile step below needs the file either way.
        ASSERT_EQ(result.status, 0) << result.err;
        if (c.fits)
            EXPECT_EQ(result.err, "");
        else
            EXPECT_NE(result.err.find("warning: " + scratch.path("big.png") + ": the array big is 32768 bytes"), std::string::npos) << result.err;
        // The advice on rows must appear exactly when the array does not fit. Comparing two truth
        // values covers both directions in one line.
        EXPECT_EQ(result.err.find("at most 127 rows") != std::string::npos, !c.fits) << result.err;
        const CommandOutcome compiled = run({"avr-gcc", "-mmcu=atmega2560", "-Os", "-c", "-o", scratch.path("board.o"), scratch.path("board.c")});
        // The compiler's verdict must agree with the converter's. If the limit in the warning were
        // off by a row, one of the two heights would fail here.
        EXPECT_EQ(compiled.status == 0, c.fits) << compiled.err;
    }
}

TEST_F(PictureCommandTest, KeyAndByteOrderMacrosGiveTftEspiItsTransparentPixels)
{
    // Three clear pixels that --key magenta (0xF81F) turns into the key. TFT_eSPI's
    // pushImage(x, y, w, h, data, transp) (TFT_eSPI.cpp) swaps transp itself when setSwapBytes
    // is false, then skips the stored words equal to it; setSwapBytes is true for words as
    // color565() gives them and false for --swap's.
    std::vector<std::uint8_t> pixels = testPixels();
    // Only the alpha byte is cleared, at offsets 3, 39 and 83. The colours beneath stay, so the
    // key has to be chosen by alpha and not by colour.
    for (std::size_t index : {0, 9, 20})
        pixels[index * 4 + 3] = 0;
    writePng(scratch.path("logo.png"), Width, Height, pixels, PngKind::Rgba8);
    // The program repeats the library's comparison on the host. It derives the swap setting from
    // logo_BYTES_SWAPPED, turns the key 0xF81F into 0x1FF8 when the data is swapped, and counts
    // the matching words. A second count uses logo_KEY_STORED directly, so both macros are tested
    // against the same data.
    const std::string tftEspi =
        "#include \"logo.h\"\n#include <stdio.h>\n"
        "int main(void) {\n"
        "    int swapBytes = !logo_BYTES_SWAPPED;\n"
        "    unsigned transp = logo_KEY, skipped = 0, stored = 0;\n"
        "    if (!swapBytes) transp = (transp >> 8 | transp << 8) & 0xFFFF;\n"
        "    for (unsigned i = 0; i < logo_WIDTH * logo_HEIGHT; ++i) {\n"
        "        unsigned word = sizeof logo[0] == 2 ? logo[i] : (unsigned)(logo[2 * i] << 8 | logo[2 * i + 1]);\n"
        "        skipped += word == transp;\n"
        "        stored += word == logo_KEY_STORED;\n"
        "    }\n"
        "    printf(\"%04x %d %u %u\\n\", logo_KEY, logo_BYTES_SWAPPED, skipped, stored);\n"
        "    return 0;\n}\n";
    struct Case { std::vector<std::string> flags; const char* printed; };
    // Both counts must be 3, the number of clear pixels; a larger count would mean an opaque pixel
    // was taken for the key. logo_KEY itself prints as f81f whatever the byte order, and only the
    // flag after it changes.
    const Case cases[] = {
        {{}, "f81f 0 3 3\n"},
        {{"--swap"}, "f81f 1 3 3\n"},
        {{"--format", "bytes", "--swap"}, "f81f 1 3 3\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.flags));
        std::vector<std::string> arguments = {"--key", "magenta", "-o", scratch.path("logo.h"), scratch.path("logo.png")};
        arguments.insert(arguments.begin(), c.flags.begin(), c.flags.end());
        ASSERT_EQ(image(arguments).status, 0);
        EXPECT_EQ(compileAndRun(scratch, "gcc", tftEspi), c.printed);
    }
}

TEST_F(PictureCommandTest, NamesFromKeywordFilesCompile)
{
    // One rule for file names and --name: a keyword is never the array's name.
    for (const char* keyword : {"int", "char16_t", "typeof"}) {
        writePng(scratch.path(std::string(keyword) + ".png"), Width, Height, testPixels(), PngKind::Rgb8);
        ASSERT_EQ(image({"-o", scratch.root() + "/", scratch.path(std::string(keyword) + ".png")}).status, 0);
        // The file keeps the picture's name; only the array's name changes.
        const std::string name = std::string(keyword) + "_image";
        for (const char* compiler : {"gcc", "g++"}) {
            SCOPED_TRACE(std::string(keyword) + " " + compiler);
            // The width times the size of an element is 7 * 2 = 14, so a correct line proves that
            // the macro and the array both carry the changed name.
            EXPECT_EQ(compileAndRun(scratch, compiler, "#include \"" + std::string(keyword) + ".h\"\n#include <stdio.h>\n"
                                    "int main(void) { printf(\"%d\\n\", " + name + "_WIDTH * (int)sizeof " + name + "[0]); return 0; }\n"),
                      "14\n");
        }
    }
    // A name asked for with --name is refused, where one taken from a file is quietly changed. The
    // picture int.png exists from the loop above, so a missing input cannot be the cause of the
    // failure.
    const CommandOutcome refused = image({"--name", "int", scratch.path("int.png")});
    // Status 2 stands for a usage error, as opposed to a picture that cannot be read.
    EXPECT_EQ(refused.status, 2);
    EXPECT_NE(refused.err.find("'int' is a keyword"), std::string::npos) << refused.err;
}

// Loads the generated module in ordinary Python and prints its constants, so this test runs
// without MicroPython installed.
TEST_F(PictureCommandTest, MicroPythonModuleReadByPython)
{
    writePng(scratch.path("icon.png"), Width, Height, testPixels(), PngKind::Rgb8);
    const std::vector<std::uint16_t> words = wordsOf(testPixels());
    std::string highFirst, lowFirst;
    // Four hex digits and the closing zero take five bytes, so the buffer has room to spare.
    char pair[8];
    for (std::uint16_t word : words) {
        std::snprintf(pair, sizeof pair, "%04x", word);
        highFirst += pair;
        std::snprintf(pair, sizeof pair, "%04x", swapped(word));
        lowFirst += pair;
    }
    // A module made without --alpha has no ALPHA. The default b'' then prints as nothing, which
    // leaves the space at the end of the expected line.
    const std::string reader = "print(m.WIDTH, m.HEIGHT, m.DATA.hex(), getattr(m, 'ALPHA', b'').hex())\n";
    struct Case { std::vector<std::string> flags; std::string printed; };
    // The picture is opaque, so its 35 alpha bytes are all ff, written as 70 letters f. Asking for
    // alpha must leave the colour words as they were.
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

TEST_F(PictureCommandTest, MicroPythonsFramebufReadsAndSendsTheModuleAsItsCommentSays)
{
    if (!microPythonInstalled())
        GTEST_SKIP() << "MicroPython is not installed: scripts/setup --tests puts it in .cache/micropython";
    // Two readings of each module in MicroPython's own framebuf: the words pixel() gives, and
    // the bytes a display framebuf holds after blitting the image into it with the module's
    // KEY (what a driver sends to the panel as it lies), read high byte first as the panel does.
    // Three clear pixels become the key, which the blit leaves out: they stay 0000.
    std::vector<std::uint8_t> pixels = testPixels();
    // Three pixels lose their alpha but keep their colour, so the key must replace a colour that
    // is really there.
    for (std::size_t index : {0, 9, 20})
        pixels[index * 4 + 3] = 0;
    writePng(scratch.path("icon.png"), Width, Height, pixels, PngKind::Rgba8);
    // Four lists are needed: the words and their swapped form for what pixel() gives, and the same
    // pair for the blitted bytes, where clear pixels differ. Words for clear pixels are
    // overwritten with the key in the loop.
    std::vector<std::uint16_t> words = wordsOf(pixels), swappedWords, wire, swappedWire;
    for (std::size_t index = 0; index < words.size(); ++index) {
        const bool clear = pixels[index * 4 + 3] == 0;
        if (clear)
            words[index] = 0xF81F;
        swappedWords.push_back(swapped(words[index]));
        // The target of the blit starts out as zeros and key pixels are not copied, so a clear
        // pixel is 0 on the wire but 0xF81F in the image itself.
        wire.push_back(clear ? 0 : words[index]);
        swappedWire.push_back(clear ? 0 : swapped(words[index]));
    }
    // The blit compares pixels as framebuf reads them, little-endian, so m.KEY must be given in
    // that form. With a key in the other order nothing would be left out, and the last lines would
    // show the key instead of 0000.
    const std::string readings =
        "import framebuf\n"
        "image = framebuf.FrameBuffer(bytearray(m.DATA), m.WIDTH, m.HEIGHT, framebuf.RGB565)\n"
        "for y in range(m.HEIGHT):\n"
        "    for x in range(m.WIDTH): print('%04x' % image.pixel(x, y))\n"
        "sent = bytearray(m.WIDTH * m.HEIGHT * 2)\n"
        "framebuf.FrameBuffer(sent, m.WIDTH, m.HEIGHT, framebuf.RGB565).blit(image, 0, 0, m.KEY)\n"
        "for i in range(m.WIDTH * m.HEIGHT): print('%02x%02x' % (sent[2 * i], sent[2 * i + 1]))\n";
    struct Case { const char* what; std::vector<std::string> flags; std::string printed; };
    // A red word 0xF800 lies as F8 00 without --swap: pixel() reads 0x00F8, while the bytes sent
    // are right for the panel. With --swap both turn round. Neither setting is right for both
    // uses, and the cases record that.
    const Case cases[] = {
        {"high byte first: right on the panel, pixel() byte-swapped", {}, hexLines(swappedWords) + hexLines(wire)},
        {"--swap: pixel() right, wrong on the panel", {"--swap"}, hexLines(words) + hexLines(swappedWire)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::string> arguments = {"--format", "micropython", "--key", "magenta", "-o", scratch.path("icon.py"),
                                              scratch.path("icon.png")};
        arguments.insert(arguments.begin(), c.flags.begin(), c.flags.end());
        ASSERT_EQ(image(arguments).status, 0);
        EXPECT_EQ(runInMicroPython(scratch.path("icon.py"), readings), c.printed);
    }
}

// Builds descriptors for two LVGL versions against small stand-alone declarations and prints
// header fields and pixels from the compiled program.
TEST_F(PictureCommandTest, LvglDescriptorsCompileAndHoldThePixels)
{
    std::vector<std::uint8_t> pixels = testPixels();
    // The alphas run 21, 49, 77, 105, 133 and on in steps of 28, wrapping at 256. They never reach
    // 0 or 255, so each pixel is partly transparent and shows whether it was blended.
    for (std::size_t at = 3; at < pixels.size(); at += 4)
        pixels[at] = static_cast<std::uint8_t>(at * 7);
    writePng(scratch.path("logo.png"), Width, Height, pixels, PngKind::Rgba8);
    // With --alpha the colours are kept as they are; without, composited over black.
    std::vector<std::uint8_t> overBlack = pixels;
    // Adding 127 before the division rounds to nearest: 200 at alpha 21 gives 4327 / 255 = 16. The
    // alpha byte is left as it is in this copy.
    for (std::size_t at = 0; at < overBlack.size(); at += 4)
        for (int channel = 0; channel < 3; ++channel)
            overBlack[at + channel] = static_cast<std::uint8_t>((pixels[at + channel] * pixels[at + 3] + 127) / 255);
    const std::vector<std::uint16_t> kept = wordsOf(pixels);
    std::vector<std::uint16_t> keyed = wordsOf(overBlack);
    // With a key, alpha is cut at 128: a pixel at 105 becomes the key, one at 133 keeps its colour
    // blended over black.
    for (std::size_t index = 0; index < keyed.size(); ++index)
        if (pixels[index * 4 + 3] < 128)
            keyed[index] = 0xF81F;   // magenta
    std::string opaqueWords = hexLines(wordsOf(overBlack)), withAlpha;
    for (std::size_t index = 0; index < kept.size(); ++index) {
        char line[16];
        std::snprintf(line, sizeof line, "%04x %02x\n", kept[index], pixels[index * 4 + 3]);
        withAlpha += line;
    }
    struct Case { std::string form; std::vector<std::string> flags; std::string swap; std::string printed; };
    // For lvgl9 the first line is magic, colour format, width, height, stride and data size, here
    // a stride of 7 * 2 = 14 and 70 bytes. For lvgl8 it is format, width, height and size. With
    // alpha the size is 105, three bytes for each of the 35 pixels. The pixel lines stay the same
    // for each byte order, since the reader undoes it.
    const Case cases[] = {
        {"lvgl9", {}, "", "19 12 7 5 14 70\n" + opaqueWords},
        {"lvgl9", {"--swap"}, "", "19 1b 7 5 14 70\n" + opaqueWords},
        {"lvgl9", {"--alpha"}, "", "19 14 7 5 14 105\n" + withAlpha},
        {"lvgl8", {}, "0", "4 7 5 70\n" + opaqueWords},
        {"lvgl8", {}, "1", "4 7 5 70\n" + opaqueWords},
        {"lvgl8", {"--alpha"}, "1", "5 7 5 105\n" + withAlpha},
        {"lvgl8", {"--key", "magenta"}, "0", "6 7 5 70\n" + hexLines(keyed)},
    };
    mkdir(scratch.path("lvgl").c_str(), 0755);
    for (const Case& c : cases) {
        // Both versions are included by the same path, so the header is rewritten for each case
        // before anything is compiled.
        writeFile(scratch.path("lvgl/lvgl.h"), c.form == "lvgl9" ? Lvgl9Header : Lvgl8Header);
        std::vector<std::string> arguments = {"--format", c.form, "-o", scratch.path("logo.c"), scratch.path("logo.png")};
        arguments.insert(arguments.begin(), c.flags.begin(), c.flags.end());
        ASSERT_EQ(image(arguments).status, 0);
        // Arduino sketches are C++: the descriptor must compile and link as C++ too.
        for (const char* compiler : {"gcc", "g++"}) {
            SCOPED_TRACE(c.form + " " + testing::PrintToString(c.flags) + " swap " + c.swap + " " + compiler);
            // The compiler's name is turned into a string for the comparison, because comparing
            // two character pointers would compare addresses.
            std::vector<std::string> flags = {scratch.path("logo.c"), compiler == std::string("gcc") ? "-std=c99" : "-std=c++20"};
            // The swap setting goes to the compiler and not to the converter. The same generated
            // file must therefore give the right pixels for both values of LV_COLOR_16_SWAP.
            if (c.form == "lvgl8")
                flags.insert(flags.end(), {"-DLVGL8", "-DLV_COLOR_16_SWAP=" + c.swap});
            EXPECT_EQ(compileAndRun(scratch, compiler, LvglReader, flags), c.printed);
        }
    }
}

// Puts two pictures in one source file and looks them up by name from a separately written
// program, which sees only external declarations.
TEST_F(PictureCommandTest, SeveralLvglImagesInOneFileAreFoundByNameFromAnotherFile)
{
    writePng(scratch.path("logo.png"), Width, Height, testPixels(), PngKind::Rgb8);
    // Red, green, blue and one mixed colour. The last pixel is the one compared, and its uneven
    // channels would show a wrong offset or order.
    const std::vector<std::uint8_t> arrow = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 9, 99, 199, 255};
    writePng(scratch.path("arrow-up.png"), 2, 2, arrow, PngKind::Rgba8);
    // Declared as the table's comment in the file says; the last pixel's word, little-endian.
    const std::string reader =
        "#include \"lvgl/lvgl.h\"\n#include <stdio.h>\n"
        "#ifdef LVGL8\n#define DSC lv_img_dsc_t\n#else\n#define DSC lv_image_dsc_t\n#endif\n"
        "extern const DSC * const icons_images[];\n"
        "extern const char * const icons_images_names[];\n"
        "extern const uint32_t icons_images_count;\n"
        "const DSC *icons_images_find(const char *name);\n"
        "int main(void) {\n"
        "    for (uint32_t i = 0; i < icons_images_count; ++i) {\n"
        "        const DSC *image = icons_images_find(icons_images_names[i]);\n"
        "        unsigned n = image->header.w * image->header.h;\n"
        "        const uint8_t *last = image->data + 2 * (n - 1);\n"
        "        printf(\"%s %u %u %04x %d\\n\", icons_images_names[i], (unsigned)image->header.w, (unsigned)image->header.h,\n"
        "               (unsigned)(last[1] << 8 | last[0]), image == icons_images[i]);\n"
        "    }\n"
        "    printf(\"%d\\n\", icons_images_find(\"nothing\") == NULL);\n"
        "    return 0;\n}\n";
    char expected[64];
    // The order follows the command line, logo before arrow_up, and the hyphen in the file name
    // has become an underscore. The closing 1 is the failed lookup. The text takes 38 characters,
    // well within the buffer.
    std::snprintf(expected, sizeof expected, "logo 7 5 %04x 1\narrow_up 2 2 %04x 1\n1\n", wordsOf(testPixels()).back(),
                  wordsOf(arrow).back());
    mkdir(scratch.path("lvgl").c_str(), 0755);
    for (const std::string form : {"lvgl9", "lvgl8"}) {
        writeFile(scratch.path("lvgl/lvgl.h"), form == "lvgl9" ? Lvgl9Header : Lvgl8Header);
        ASSERT_EQ(image({"--format", form, "-o", scratch.path("icons.c"), scratch.path("logo.png"), scratch.path("arrow-up.png")}).status, 0);
        for (const char* compiler : {"gcc", "g++"}) {
            SCOPED_TRACE(form + " " + compiler);
            std::vector<std::string> flags = {scratch.path("icons.c"), compiler == std::string("gcc") ? "-std=c99" : "-std=c++20"};
            // The reader puts the low byte first, so the LVGL 8 build is fixed to the unswapped
            // setting.
            if (form == "lvgl8")
                flags.insert(flags.end(), {"-DLVGL8", "-DLV_COLOR_16_SWAP=0"});
            EXPECT_EQ(compileAndRun(scratch, compiler, reader, flags), expected);
        }
    }
}

TEST_F(PictureCommandTest, Lvgl8KeyNamesTheChromaKeyLvConfMustSet)
{
    // LVGL 8 leaves out the pixels equal to lv_conf.h's LV_COLOR_CHROMA_KEY, made with
    // lv_color_hex(), which drops each channel's low bits (LV_COLOR_MAKE16 in lv_color.h): the
    // colour named must narrow back to the key's word. Silver, #C0C0C0, rounds to 0xBDF7 (23, 47,
    // 23), but lv_color_hex(0xC0C0C0) would be 0xC618; 0xBDBEBD >> 3, >> 2, >> 3 is 23, 47, 23.
    writePng(scratch.path("logo.png"), 1, 1, {0, 0, 0, 0}, PngKind::Rgba8);
    // One clear pixel is enough, since only the generated text matters. It arrives on stdout
    // because no output is named.
    const CommandOutcome result = image({"--format", "lvgl8", "--key", "silver", scratch.path("logo.png")});
    ASSERT_EQ(result.status, 0) << result.err;
    // Level 23 widens to 23 << 3 | 23 >> 2 = 189, 0xBD, and level 47 to 47 << 2 | 47 >> 4 = 190,
    // 0xBE, which gives the colour looked for.
    EXPECT_NE(result.out.find("#define LV_COLOR_CHROMA_KEY lv_color_hex(0xBDBEBD)"), std::string::npos) << result.out;
}

TEST_F(PictureCommandTest, EachLibraryInTheReadmeTableReadsTheRightColours)
{
    // Two ways a library takes the data: the array's uint16_t values (Adafruit GFX's
    // pgm_read_word, LovyanGFX's rgb565_t, TFT_eSPI with setSwapBytes(true), which swaps each
    // value into the high-byte-first order the panel takes, MicroPython's framebuf reading
    // little-endian words), or the bytes as they lie in memory, high byte first on the wire
    // (TFT_eSPI without setSwapBytes, LovyanGFX's swap565_t, blit_buffer, a raw file sent on).
    writePng(scratch.path("logo.png"), Width, Height, testPixels(), PngKind::Rgb8);
    // One expected list serves all cases below. Each reader ends with the true colour word,
    // whichever flags and whichever way of reading led there.
    const std::string words = hexLines(wordsOf(testPixels()));
    const std::string values = "#include \"logo.h\"\n#include <stdio.h>\n"
                               "int main(void) { for (unsigned i = 0; i < logo_WIDTH * logo_HEIGHT; ++i)"
                               " printf(\"%04x\\n\", logo[i]); return 0; }\n";
    // This reader looks at memory and not at values. On a little-endian host the word 0xF800 made
    // with --swap is the value 0x00F8, whose bytes lie as F8 00 and print as f800.
    const std::string wire = "#include \"logo.h\"\n#include <stdio.h>\n"
                             "int main(void) { const unsigned char* b = (const unsigned char*)logo;"
                             " for (unsigned i = 0; i < logo_WIDTH * logo_HEIGHT; ++i)"
                             " printf(\"%02x%02x\\n\", b[2 * i], b[2 * i + 1]); return 0; }\n";
    struct Case { const char* library; std::vector<std::string> flags; const std::string& reader; };
    // Each row pairs the flags with the one way of reading they are meant for; the other pairing
    // would give swapped colours.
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
    // The byte order comes in as the script's second argument, so the same two lines can read the
    // module either way.
    const std::string python = "order = sys.argv[2]\n"
                               "for i in range(m.WIDTH * m.HEIGHT): print('%04x' % struct.unpack_from(order + 'H', m.DATA, 2 * i)[0])\n";
    struct PythonCase { const char* library; std::vector<std::string> flags; const char* order; };
    // The flags are the reverse of the C header's: here plain output suits a driver that sends
    // bytes on, and --swap suits a reader of little-endian words.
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
