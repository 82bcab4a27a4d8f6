// quorvel-font's u8g2 fonts read back as u8g2 reads them: a reader written from u8g2's
// csrc/u8g2_font.c (u8g2_read_font_info() for the 23-byte header, u8g2_font_get_glyph_data()
// for the search from 'A' or 'a' and through the lookup table past 255,
// u8g2_font_decode_glyph() and u8g2_font_decode_len() for the fields and runs, least
// significant bit first), built by gcc and drawing every glyph in solid mode, so that each
// pixel of a box is drawn set or clear; held against the hand-made BDF font's known bits
// and against the same glyphs as the Adafruit GFX reader draws them.
#include "font_run.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace {

const std::string DejaVuSans = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// Prints the header's box and reference heights, then each glyph u8g2 finds from U+0000 to
// U+FFFF: code, width, height, advance, x offset and the top row's offset from the baseline
// (yOffset in Adafruit GFX's terms, -(h + y)), then its rows: '#' drawn set, '.' drawn
// clear, '?' never drawn.
std::string readerProgram(const std::string& header, const std::string& name)
{
    return "#include <stdio.h>\n#include <stdint.h>\n#include <string.h>\n"
           "#include \"" + header + "\"\n"
           "static const uint8_t *font;\n"
           "static uint8_t bits0, bits1, bitsW, bitsH, bitsX, bitsY, bitsD;\n"
           "static const uint8_t *ptr; static uint8_t bitPos;\n"
           "static unsigned word(const uint8_t *p) { return (unsigned)p[0] << 8 | p[1]; }\n"
           "static uint8_t getUnsigned(uint8_t cnt) {\n"
           "    unsigned val = *ptr >> bitPos; uint8_t end = bitPos + cnt;\n"
           "    if (end >= 8) { ptr++; val |= (unsigned)*ptr << (8 - bitPos); end -= 8; }\n"
           "    bitPos = end; return (uint8_t)(val & ((1u << cnt) - 1));\n"
           "}\n"
           "static int getSigned(uint8_t cnt) { return (int)getUnsigned(cnt) - (1 << (cnt - 1)); }\n"
           "static const uint8_t *glyphData(unsigned encoding) {\n"
           "    const uint8_t *f = font + 23;\n"
           "    if (encoding <= 255) {\n"
           "        if (encoding >= 'a') f += word(font + 19); else if (encoding >= 'A') f += word(font + 17);\n"
           "        for (;;) { if (f[1] == 0) break; if (f[0] == encoding) return f + 2; f += f[1]; }\n"
           "    } else {\n"
           "        const uint8_t *table; unsigned e;\n"
           "        f += word(font + 21); table = f;\n"
           "        do { f += word(table); e = word(table + 2); table += 4; } while (e < encoding);\n"
           "        for (;;) { e = word(f); if (e == 0) break; if (e == encoding) return f + 3; f += f[2]; }\n"
           "    }\n"
           "    return 0;\n"
           "}\n"
           "static char box[256 * 256]; static unsigned w, lx, ly;\n"
           "static void decodeLen(unsigned len, int set) {\n"
           "    unsigned cnt = len;\n"
           "    for (;;) {\n"
           "        unsigned rem = w - lx, current = cnt < rem ? cnt : rem;\n"
           "        for (unsigned k = 0; k < current; k++) box[ly * w + lx + k] = set ? '#' : '.';\n"
           "        if (cnt < rem) break;\n"
           "        cnt -= rem; lx = 0; ly++;\n"
           "    }\n"
           "    lx += cnt;\n"
           "}\n"
           "int main(void) {\n"
           "    font = " + name + ";\n"
           "    bits0 = font[2]; bits1 = font[3]; bitsW = font[4]; bitsH = font[5]; bitsX = font[6]; bitsY = font[7]; bitsD = font[8];\n"
           "    printf(\"box %u %u %d %d ascent %d descent %d\\n\", font[9], font[10], (int8_t)font[11], (int8_t)font[12],\n"
           "           (int8_t)font[13], (int8_t)font[14]);\n"
           "    for (unsigned code = 0; code <= 0xFFFF; code++) {\n"
           "        const uint8_t *data = glyphData(code);\n"
           "        if (!data) continue;\n"
           "        ptr = data; bitPos = 0;\n"
           "        w = getUnsigned(bitsW); unsigned h = getUnsigned(bitsH);\n"
           "        int x = getSigned(bitsX), y = getSigned(bitsY), d = getSigned(bitsD);\n"
           "        if (w == 0 && d == 0) continue;\n"
           "        printf(\"%04X %u %u %d %d %d\\n\", code, w, w ? h : 0, d, w ? x : 0, w ? -(int)(h + y) : 0);\n"
           "        if (w == 0) continue;\n"
           "        memset(box, '?', sizeof box); lx = ly = 0;\n"
           "        for (;;) {\n"
           "            uint8_t a = getUnsigned(bits0), b = getUnsigned(bits1);\n"
           "            do { decodeLen(a, 0); decodeLen(b, 1); } while (getUnsigned(1) != 0);\n"
           "            if (ly >= h) break;\n"
           "        }\n"
           "        for (unsigned row = 0; row < h; row++) printf(\"%.*s\\n\", (int)w, box + row * w);\n"
           "    }\n"
           "    return 0;\n"
           "}\n";
}

std::string readBack(const ScratchFolder& scratch, const std::string& header, const std::string& name)
{
    return compileAndRun(scratch, "gcc", "reader.c", readerProgram(header, name));
}

// Adafruit GFX's glyphs as drawChar() reads them, the same lines the reader above prints.
std::string adafruitLines(const ScratchFolder& scratch, const std::string& header, const std::string& name)
{
    return compileAndRun(
        scratch, "gcc", "adafruit.c",
        "#include <stdio.h>\n#include <stdint.h>\n"
        "typedef struct { uint16_t bitmapOffset; uint8_t width; uint8_t height; uint8_t xAdvance; int8_t xOffset; int8_t yOffset; } GFXglyph;\n"
        "typedef struct { uint8_t *bitmap; GFXglyph *glyph; uint16_t first; uint16_t last; uint8_t yAdvance; } GFXfont;\n"
        "#include \"" + header + "\"\n"
        "int main(void) {\n"
        "    const GFXfont *font = &" + name + ";\n"
        "    for (unsigned c = font->first; c <= font->last; c++) {\n"
        "        const GFXglyph *glyph = &font->glyph[c - font->first];\n"
        "        if (glyph->width == 0 && glyph->xAdvance == 0) continue;\n"
        "        printf(\"%04X %u %u %u %d %d\\n\", c, glyph->width, glyph->width ? glyph->height : 0, glyph->xAdvance,\n"
        "               glyph->width ? glyph->xOffset : 0, glyph->width ? glyph->yOffset : 0);\n"
        "        uint16_t bo = glyph->bitmapOffset; uint8_t bits = 0, bit = 0;\n"
        "        for (int yy = 0; glyph->width && yy < glyph->height; yy++) {\n"
        "            for (int xx = 0; xx < glyph->width; xx++) {\n"
        "                if (!(bit++ & 7)) bits = font->bitmap[bo++];\n"
        "                putchar(bits & 0x80 ? '#' : '.'); bits <<= 1;\n"
        "            }\n"
        "            putchar('\\n');\n"
        "        }\n"
        "    }\n"
        "    return 0;\n"
        "}\n");
}

std::string withoutFirstLine(const std::string& text)
{
    return text.substr(text.find('\n') + 1);
}

class FontU8g2Test : public ::testing::Test {
protected:
    ScratchFolder scratch;
};

}  // namespace

TEST_F(FontU8g2Test, HandMadeBdfGlyphsComeBackBitForBitWithTheArrowFoundThroughTheLookupTable)
{
    writeFile(scratch.path("hand.bdf"),
              handMadeBdf("STARTCHAR arrow\nENCODING 8594\nSWIDTH 500 0\nDWIDTH 5 0\nBBX 4 1 0 3\nBITMAP\nF0\nENDCHAR\n", 1));
    const CommandOutcome result = font({"--format", "u8g2", "--size", "8", "--range", "0x2E,0x41,0x54,0x2192", "-o",
                                        scratch.path("hand.h"), scratch.path("hand.bdf")});
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.err, "");
    // The BDF's BBX and BITMAP lines; the box spans 'A' (x 0 to 8, y -1 to 7); 'A' is 7 rows
    // above the baseline and no 'g' gives the line's descent of 1.
    EXPECT_EQ(readBack(scratch, "hand.h", "hand"),
              "box 8 8 0 -1 ascent 7 descent -1\n"
              "002E 2 2 4 1 -2\n##\n##\n"
              "0041 8 8 8 0 -7\n...##...\n..#..#..\n.#....#.\n.######.\n.#....#.\n.#....#.\n.#....#.\n........\n"
              "0054 5 7 6 0 -7\n#####\n..#..\n..#..\n..#..\n..#..\n..#..\n..#..\n"
              "2192 4 1 5 0 -4\n####\n");
    EXPECT_NE(result.out.find("4 characters"), std::string::npos) << result.out;
    EXPECT_NE(result.out.find("u8g2_SetFont(&u8g2, hand);"), std::string::npos) << result.out;
}

TEST_F(FontU8g2Test, SolidCellsCoverTheLineAndTheAdvanceWithTheGlyphInPlace)
{
    writeFile(scratch.path("hand.bdf"), handMadeBdf());
    const CommandOutcome result = font({"--format", "u8g2", "--solid", "--size", "8", "--range", "0x2E,0x54", "-o",
                                        scratch.path("cells.h"), scratch.path("hand.bdf")});
    ASSERT_EQ(result.status, 0) << result.err;
    // Every box the line's 8 rows from 7 above the baseline, as wide as the advance.
    EXPECT_EQ(withoutFirstLine(readBack(scratch, "cells.h", "cells")),
              "002E 4 8 4 0 -7\n....\n....\n....\n....\n....\n.##.\n.##.\n....\n"
              "0054 6 8 6 0 -7\n#####.\n..#...\n..#...\n..#...\n..#...\n..#...\n..#...\n......\n");
}

TEST_F(FontU8g2Test, DejaVuGlyphsMatchTheAdafruitReadersBitsInLatinAndAcrossManyLookupBlocks)
{
    // Latin up to 0xFF by their codes; box drawing and arrows past the lookup table's blocks
    // of glyphs, given Adafruit GFX bytes from 0x80 on in the same order.
    struct Case {
        const char* range;
        const char* byteCodesFrom;
    };
    for (const Case& row : {Case{"0x20-0x7E,0xA0-0xFF", nullptr}, Case{"0x2500-0x257F", "0x80"}}) {
        SCOPED_TRACE(row.range);
        const std::vector<std::string> common = {"--size", "24", "--range", row.range, DejaVuSans};
        std::vector<std::string> u8g2 = {"--format", "u8g2", "-o", scratch.path("sans.h")};
        u8g2.insert(u8g2.end(), common.begin(), common.end());
        std::vector<std::string> adafruit = {"--format", "adafruit", "-o", scratch.path("gfx.h")};
        if (row.byteCodesFrom)
            adafruit.insert(adafruit.end(), {"--byte-codes-from", row.byteCodesFrom});
        adafruit.insert(adafruit.end(), common.begin(), common.end());
        ASSERT_EQ(font(u8g2).status, 0);
        ASSERT_EQ(font(adafruit).status, 0);
        std::string expected = adafruitLines(scratch, "gfx.h", "gfx");
        if (row.byteCodesFrom) {
            // Byte 0x80 + k is the k-th code from U+2500.
            for (std::size_t at = 0; at < expected.size(); at = expected.find('\n', at) + 1) {
                unsigned byte = 0;
                if (expected[at] != '.' && expected[at] != '#' && std::sscanf(expected.c_str() + at, "%X", &byte) == 1) {
                    char code[5];
                    std::snprintf(code, sizeof code, "%04X", 0x2500 + byte - 0x80);
                    expected.replace(at, 4, code);
                }
            }
        }
        const std::string lines = readBack(scratch, "sans.h", "sans");
        EXPECT_EQ(lines.find('?'), std::string::npos) << "a box pixel the runs never reach";
        EXPECT_EQ(withoutFirstLine(lines), expected);
    }
}

TEST_F(FontU8g2Test, AvrGccPutsTheFontInFlash)
{
    if (run({"avr-gcc", "--version"}).status != 0)
        GTEST_SKIP() << "avr-gcc is not installed (Debian: gcc-avr avr-libc)";
    ASSERT_EQ(font({"--format", "u8g2", "--size", "16", "-o", scratch.path("sans.h"), DejaVuSans}).status, 0);
    writeFile(scratch.path("board.c"), "#include \"sans.h\"\nconst uint8_t *theFont(void) { return sans; }\n");
    const CommandOutcome compiled = run({"avr-gcc", "-mmcu=atmega328p", "-Os", "-Wall", "-Wextra", "-Werror", "-c", "-o",
                                         scratch.path("board.o"), scratch.path("board.c")});
    ASSERT_EQ(compiled.status, 0) << compiled.err;
    EXPECT_NE(run({"avr-objdump", "-h", scratch.path("board.o")}).out.find(".progmem.sans"), std::string::npos);
}

TEST_F(FontU8g2Test, CodesPastSixteenBitsAndGlyphsPastTheFieldsAreRefusedWithNoFileLeft)
{
    writeFile(scratch.path("hand.bdf"),
              handMadeBdf("STARTCHAR wide\nENCODING 65536\nSWIDTH 500 0\nDWIDTH 5 0\nBBX 4 1 0 3\nBITMAP\nF0\nENDCHAR\n", 1));
    struct Case {
        std::vector<std::string> arguments;
        std::string message;
    };
    for (const Case& row : {Case{{"--size", "8", "--range", "0x41,0x10000", scratch.path("hand.bdf")}, "past U+FFFF"},
                            Case{{"--size", "400", "--range", "0x57", DejaVuSans}, "u8g2"}}) {
        SCOPED_TRACE(row.message);
        std::vector<std::string> arguments = {"--format", "u8g2", "-o", scratch.path("out.h")};
        arguments.insert(arguments.end(), row.arguments.begin(), row.arguments.end());
        const CommandOutcome result = font(arguments);
        EXPECT_EQ(result.status, 1);
        EXPECT_NE(result.err.find(row.message), std::string::npos) << result.err;
        EXPECT_FALSE(fileExists(scratch.path("out.h")));
    }
}
