// quorvel-font run as a process: its Adafruit GFX headers built by gcc, g++ and avr-gcc and
// read back the way Adafruit_GFX::drawChar() reads them (Adafruit_GFX.cpp: the bits of a
// glyph MSB first, a new byte every 8 pixels, rows unbroken), on a hand-made BDF font whose
// bitmaps are known exactly, on a PCF font and DejaVu as Debian ships them; bad fonts and
// bounds refused with no file left behind.
#include "font_run.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace {

const std::string DejaVuSans = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
// misc-fixed 6x13 from xfonts-base: every glyph in a 6x13 cell, 11 rows above the baseline.
const std::string Fixed6x13 = "/usr/share/fonts/X11/misc/6x13-ISO8859-1.pcf.gz";

// Prints the font line, then each glyph that draws or moves the pen: code, width, height,
// xAdvance, xOffset, yOffset and its pixels as drawChar() sets them. GFXglyph and GFXfont
// as Adafruit GFX's gfxfont.h declares them; the header under test comes after, as a
// sketch includes it after Adafruit_GFX.h.
std::string readerProgram(const std::string& header, const std::string& name)
{
    return "#include <stdio.h>\n#include <stdint.h>\n"
           "typedef struct { uint16_t bitmapOffset; uint8_t width; uint8_t height; uint8_t xAdvance; int8_t xOffset; int8_t yOffset; } GFXglyph;\n"
           "typedef struct { uint8_t *bitmap; GFXglyph *glyph; uint16_t first; uint16_t last; uint8_t yAdvance; } GFXfont;\n"
           "#include \"" + header + "\"\n"
           "int main(void) {\n"
           "    const GFXfont *font = &" + name + ";\n"
           "    printf(\"%04X-%04X line %u\\n\", font->first, font->last, font->yAdvance);\n"
           "    for (unsigned c = font->first; c <= font->last; c++) {\n"
           "        const GFXglyph *glyph = &font->glyph[c - font->first];\n"
           "        if (glyph->width == 0 && glyph->xAdvance == 0) continue;\n"
           "        printf(\"%04X %u %u %u %d %d\\n\", c, glyph->width, glyph->height, glyph->xAdvance, glyph->xOffset, glyph->yOffset);\n"
           "        const uint8_t *bitmap = font->bitmap;\n"
           "        uint16_t bo = glyph->bitmapOffset;\n"
           "        uint8_t bits = 0, bit = 0;\n"
           "        for (int yy = 0; yy < glyph->height; yy++) {\n"
           "            for (int xx = 0; xx < glyph->width; xx++) {\n"
           "                if (!(bit++ & 7)) bits = bitmap[bo++];\n"
           "                putchar(bits & 0x80 ? '#' : '.');\n"
           "                bits <<= 1;\n"
           "            }\n"
           "            putchar('\\n');\n"
           "        }\n"
           "    }\n"
           "    return 0;\n"
           "}\n";
}

// Builds the reader with `compiler` beside the header and runs it; its standard output.
std::string readBack(const ScratchFolder& scratch, const std::string& compiler, const std::string& header, const std::string& name)
{
    return compileAndRun(scratch, compiler, compiler == "g++" ? "reader.cpp" : "reader.c", readerProgram(header, name));
}

struct GlyphLine {
    unsigned width = 0, height = 0, advance = 0;
    int left = 0, top = 0;
};

// The reader's glyph lines by code, the pixel rows between them skipped.
std::map<unsigned, GlyphLine> glyphLines(const std::string& out)
{
    std::map<unsigned, GlyphLine> glyphs;
    std::size_t at = out.find('\n') + 1;
    while (at > 0 && at < out.size()) {
        unsigned code = 0;
        GlyphLine glyph;
        if (std::sscanf(out.c_str() + at, "%X %u %u %u %d %d", &code, &glyph.width, &glyph.height, &glyph.advance, &glyph.left,
                        &glyph.top) != 6)
            break;
        glyphs[code] = glyph;
        at = out.find('\n', at) + 1;
        for (unsigned row = 0; row < glyph.height && at > 0; ++row)
            at = out.find('\n', at) + 1;
    }
    return glyphs;
}

class FontCommandTest : public ::testing::Test {
protected:
    ScratchFolder scratch;
};

}  // namespace

TEST_F(FontCommandTest, HandMadeBdfGlyphsComeBackBitForBitAsDrawCharReadsThem)
{
    writeFile(scratch.path("hand.bdf"), handMadeBdf());
    const CommandOutcome result = font({"--format", "adafruit", "--size", "8", "--range", "0x2E,0x41,0x54", "-o",
                                        scratch.path("hand.h"), scratch.path("hand.bdf")});
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.err, "");
    // The BDF's own BBX and BITMAP lines: xOffset is the BBX x, yOffset minus (y + height).
    const std::string expected = "002E-0054 line 8\n"
                                 "002E 2 2 4 1 -2\n##\n##\n"
                                 "0041 8 8 8 0 -7\n...##...\n..#..#..\n.#....#.\n.######.\n.#....#.\n.#....#.\n.#....#.\n........\n"
                                 "0054 5 7 6 0 -7\n#####\n..#..\n..#..\n..#..\n..#..\n..#..\n..#..\n";
    for (const char* compiler : {"gcc", "g++"}) {
        SCOPED_TRACE(compiler);
        EXPECT_EQ(readBack(scratch, compiler, "hand.h", "hand"), expected);
    }
    // '.' takes 4 bits in one byte, 'A' 8 bytes, 'T' 35 bits in 5; 7 bytes for each code from 0x2E to 0x54.
    EXPECT_NE(result.out.find("3 characters, 14 bytes of bitmap and 273 of tables"), std::string::npos) << result.out;
    EXPECT_NE(result.out.find("display.setFont(&hand);"), std::string::npos) << result.out;
}

TEST_F(FontCommandTest, CharactersPastOneByteAreDrawnByTheBytesTheirMacrosName)
{
    // An arrow U+2192 beside the three hand-made glyphs, given the byte 0x80.
    writeFile(scratch.path("hand.bdf"),
              handMadeBdf("STARTCHAR arrow\nENCODING 8594\nSWIDTH 500 0\nDWIDTH 5 0\nBBX 4 1 0 3\nBITMAP\nF0\nENDCHAR\n", 1));
    const CommandOutcome result = font({"--format", "adafruit", "--size", "8", "--range", "0x41,0x2192", "--byte-codes-from", "0x80",
                                        "-o", scratch.path("hand.h"), scratch.path("hand.bdf")});
    ASSERT_EQ(result.status, 0) << result.err;
    const std::string lines = readBack(scratch, "gcc", "hand.h", "hand");
    EXPECT_EQ(lines.substr(0, lines.find('\n')), "0041-0080 line 8");
    EXPECT_NE(lines.find("\n0080 4 1 5 0 -4\n####\n"), std::string::npos) << lines;
    // The macro is the string a sketch prints to draw the arrow.
    EXPECT_EQ(compileAndRun(scratch, "g++", "byte.cpp",
                            "#include <stdio.h>\n#include <stdint.h>\n"
                            "typedef struct { uint16_t bitmapOffset; uint8_t width; uint8_t height; uint8_t xAdvance; int8_t xOffset; int8_t yOffset; } GFXglyph;\n"
                            "typedef struct { uint8_t *bitmap; GFXglyph *glyph; uint16_t first; uint16_t last; uint8_t yAdvance; } GFXfont;\n"
                            "#include \"hand.h\"\n"
                            "int main() { printf(\"%u %zu\\n\", (unsigned char)hand_U2192[0], sizeof hand_U2192); return hand.last != 0x80; }\n"),
              "128 2\n");
}

TEST_F(FontCommandTest, MergedFontsGiveEachCharacterFromTheFirstThatHasItAndReportTheRest)
{
    // The second font has its own 'A' (a bar) and a 'B' the first lacks.
    writeFile(scratch.path("first.bdf"), handMadeBdf());
    writeFile(scratch.path("second.bdf"),
              handMadeBdf("STARTCHAR B\nENCODING 66\nSWIDTH 500 0\nDWIDTH 3 0\nBBX 1 3 1 0\nBITMAP\n80\n80\n80\nENDCHAR\n", 1));
    const CommandOutcome result = font({"--format", "adafruit", "--size", "8", "--chars", "AB", "--range", "0x43,0x44", "-o",
                                        scratch.path("merged.h"), scratch.path("first.bdf"), scratch.path("second.bdf")});
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.err, "quorvel-font: warning: in none of the fonts, and left out (2): U+0043 U+0044\n");
    EXPECT_EQ(readBack(scratch, "gcc", "merged.h", "merged"),
              "0041-0042 line 8\n"
              "0041 8 8 8 0 -7\n...##...\n..#..#..\n.#....#.\n.######.\n.#....#.\n.#....#.\n.#....#.\n........\n"
              "0042 1 3 3 1 -3\n#\n#\n#\n");
}

TEST_F(FontCommandTest, FixedPcfFontKeepsEveryLatinGlyphInItsCell)
{
    const std::string text = scratch.path("latin.txt");
    // Latin and the Latin-1 symbols (copyright, degree, plus-minus, pilcrow...), from a text.
    writeFile(text, "\xC2\xA9\xC2\xB0\xC2\xB1\xC2\xB6\xC2\xA7\xC2\xB5\n");
    const CommandOutcome result = font({"--format", "adafruit", "--size", "13", "--range", "0x20-0x7E", "--text", text, "-o",
                                        scratch.path("fixed.h"), Fixed6x13});
    ASSERT_EQ(result.status, 0) << result.err;
    const std::string lines = readBack(scratch, "g++", "fixed.h", "fixed");
    ASSERT_EQ(lines.substr(0, lines.find('\n')), "0020-00B6 line 13");
    const std::map<unsigned, GlyphLine> glyphs = glyphLines(lines);
    EXPECT_EQ(glyphs.size(), 95u + 6u);
    for (const auto& [code, glyph] : glyphs) {
        SCOPED_TRACE(code);
        EXPECT_EQ(glyph.advance, 6u);
        EXPECT_GE(glyph.left, 0);
        EXPECT_LE(glyph.left + static_cast<int>(glyph.width), 6);
        EXPECT_GE(glyph.top, -11);
        EXPECT_LE(glyph.top + static_cast<int>(glyph.height), 2);
    }
}

TEST_F(FontCommandTest, DejaVuBuildsForEveryCompilerWithItsDesignAdvances)
{
    const CommandOutcome result = font({"--format", "adafruit", "--size", "16", "--em", "--no-hinting", "-o",
                                        scratch.path("sans.h"), DejaVuSans});
    ASSERT_EQ(result.status, 0) << result.err;
    const std::string lines = readBack(scratch, "gcc", "sans.h", "sans");
    // DejaVu Sans: 2048 units a em, ascender 1901, descender 483, so a 19 px line at 16 px;
    // advances (hmtx) space 651, 'A' 1401, 'm' 1995 units: 5.09, 10.95 and 15.59 px.
    EXPECT_EQ(lines.substr(0, lines.find('\n')), "0020-007E line 19");
    const std::map<unsigned, GlyphLine> glyphs = glyphLines(lines);
    EXPECT_EQ(glyphs.size(), 95u);
    for (const auto& [code, advance] : {std::pair{0x20u, 5u}, {0x41u, 11u}, {0x6Du, 16u}}) {
        SCOPED_TRACE(code);
        ASSERT_TRUE(glyphs.contains(code));
        EXPECT_EQ(glyphs.at(code).advance, advance);
    }
    EXPECT_EQ(readBack(scratch, "g++", "sans.h", "sans"), lines);

    if (run({"avr-gcc", "--version"}).status != 0)
        GTEST_SKIP() << "avr-gcc is not installed (Debian: gcc-avr avr-libc)";
    writeFile(scratch.path("board.c"),
              "#include <stdint.h>\n"
              "typedef struct { uint16_t bitmapOffset; uint8_t width; uint8_t height; uint8_t xAdvance; int8_t xOffset; int8_t yOffset; } GFXglyph;\n"
              "typedef struct { uint8_t *bitmap; GFXglyph *glyph; uint16_t first; uint16_t last; uint8_t yAdvance; } GFXfont;\n"
              "#include \"sans.h\"\n"
              "uint8_t bitmapByte(uint16_t at) { return pgm_read_byte(&sans_bitmaps[at]); }\n"
              "const GFXfont *theFont(void) { return &sans; }\n");
    const CommandOutcome compiled = run({"avr-gcc", "-mmcu=atmega328p", "-Os", "-Wall", "-Wextra", "-Werror", "-c", "-o",
                                         scratch.path("board.o"), scratch.path("board.c")});
    ASSERT_EQ(compiled.status, 0) << compiled.err;
    EXPECT_NE(run({"avr-objdump", "-h", scratch.path("board.o")}).out.find(".progmem.data"), std::string::npos);
}

TEST_F(FontCommandTest, BadFontsAndBoundsAreRefusedWithNoFileLeft)
{
    writeFile(scratch.path("cut.ttf"), readFile(DejaVuSans).substr(0, 1000));
    writeFile(scratch.path("notes.ttf"), "These are no glyphs.\n");
    writeFile(scratch.path("hand.bdf"), handMadeBdf());
    struct Case { std::vector<std::string> arguments; int status; const char* message; };
    const Case cases[] = {
        {{"--size", "16", scratch.path("cut.ttf")}, 1, "cut.ttf: is not a font FreeType reads"},
        {{"--size", "16", scratch.path("notes.ttf")}, 1, "notes.ttf: is not a font FreeType reads"},
        {{"--size", "16", scratch.path("absent.ttf")}, 1, "absent.ttf: cannot be opened: No such file or directory"},
        {{"--size", "16", scratch.root()}, 1, ": is not a file"},
        {{"--size", "9", scratch.path("hand.bdf")}, 1, "is a bitmap font of 8 px line height only, not 9"},
        {{"--size", "5000", DejaVuSans}, 2, "--size: Value 5000 not in range 1 to 1024"},
        {{"--size", "16", "--range", "0x0-0x10FFFF", DejaVuSans}, 2, "asks for 1112064 characters"},
        {{"--size", "16", "--range", "0x3000", DejaVuSans}, 1, "none of the 1 characters asked for is in the fonts"},
        {{"--size", "16", "--chars", "\xE2\x82\xAC", DejaVuSans}, 1, "U+20AC is past U+00FF: give such characters bytes"},
        {{"--size", "16", "--range", "0x41,0x20AC", "--byte-codes-from", "0x41", DejaVuSans}, 1,
         "gives U+20AC the byte of U+0041, which the font has as well"},
        {{"--size", "16", "--range", "0x20AC,0x2192", "--byte-codes-from", "0xFF", DejaVuSans}, 1, "need bytes past 0xFF"},
        {{"--size", "16", "--byte-codes-from", "0x100", DejaVuSans}, 2, "is not one byte code from 1 to 0xFF"},
        {{"--size", "400", DejaVuSans}, 1, "the line height of 400 px is past GFXfont's 8-bit yAdvance (255)"},
        {{"--size", "170", DejaVuSans}, 1, "more than GFXglyph's 16-bit bitmapOffset reaches"},
        {{"--size", "250", DejaVuSans}, 1, "U+0021 lies too far from the pen for GFXglyph's 8-bit offsets"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        std::vector<std::string> arguments = {"--format", "adafruit", "-o", scratch.path("out.h")};
        arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
        const CommandOutcome result = font(arguments);
        EXPECT_EQ(result.status, c.status);
        EXPECT_NE(result.err.find(c.message), std::string::npos) << result.err;
        EXPECT_EQ(result.out, "");
        std::vector<std::string> files = filesIn(scratch.root());
        std::sort(files.begin(), files.end());
        EXPECT_EQ(files, (std::vector<std::string>{"cut.ttf", "hand.bdf", "notes.ttf"}));
    }
}

TEST_F(FontCommandTest, PreviewShowsTheSampleOnItsMarkedLineAndEveryGlyphAsPillowReadsIt)
{
    writeFile(scratch.path("hand.bdf"), handMadeBdf());
    writeFile(scratch.path("menu.txt"), "A.\n");
    const CommandOutcome result = font({"--format", "lvgl9", "--bpp", "2", "--size", "8", "--text", scratch.path("menu.txt"), "--preview",
                                        scratch.path("preview.png"), "-o", scratch.path("hand.c"), scratch.path("hand.bdf")});
    ASSERT_EQ(result.status, 0) << result.err;
    // Worked by hand: a 4 px margin; the line "A." 8 + 4 px wide and 8 high, its top row at 4
    // and its baseline at 4 + 7; 8 px below it a table of the two glyphs in cells 8 + 2 wide
    // and 8 + 2 high: 4 + 20 + 4 by 4 + 8 + 8 + 10 + 4. 'A' starts at the pen (4), its top
    // row "...##..." at 4; '.' at pen 12, one right, its two rows 2 up from the baseline.
    const std::string pixels = run({"/usr/bin/python3", "-c",
                                    "import sys\nfrom PIL import Image\nim = Image.open(sys.argv[1]).convert('RGB')\nprint(im.size)\n"
                                    "for xy in [(7, 4), (4, 4), (5, 11), (13, 9), (14, 10), (12, 9), (4, 24), (5, 25)]: print(xy, im.getpixel(xy))\n",
                                    scratch.path("preview.png")}).out;
    EXPECT_EQ(pixels, "(28, 34)\n"
                      "(7, 4) (255, 255, 255)\n"     // 'A', ink at the top level
                      "(4, 4) (0, 0, 160)\n"         // the line's top, where 'A' has no ink
                      "(5, 11) (160, 0, 0)\n"        // the baseline, under 'A''s empty last row
                      "(13, 9) (255, 255, 255)\n"    // '.'
                      "(14, 10) (255, 255, 255)\n"
                      "(12, 9) (0, 0, 0)\n"          // beside it, nothing
                      "(4, 24) (64, 64, 64)\n"       // the first cell's frame
                      "(5, 25) (0, 0, 0)\n");        // inside it, above '.'
}

TEST_F(FontCommandTest, WhatTheUserTypedCannotEndTheHeadersCommentLineEarly)
{
    // A backslash, or the trigraph ??/ that C99 reads as one, at the end of the comment's
    // line would join the next line (#pragma once) to the comment.
    struct Case { const char* characters; const char* span; };
    for (const Case c : {Case{"A\\", "0041-005C"}, Case{"A?" "?/", "002F-0041"}}) {
        SCOPED_TRACE(c.characters);
        const CommandOutcome result = font({"--format", "adafruit", "--size", "16", "--chars", c.characters, "-o", scratch.path("typed.h"),
                                            DejaVuSans});
        ASSERT_EQ(result.status, 0) << result.err;
        const std::string lines =
            compileAndRun(scratch, "gcc", "reader.c", readerProgram("typed.h", "typed") + "#include \"typed.h\"\n", {"-std=c99"});
        // Included twice: the second is nothing only if #pragma once stayed a line of its own.
        EXPECT_EQ(lines.substr(0, lines.find('\n')), std::string(c.span) + " line 16");
    }
}
