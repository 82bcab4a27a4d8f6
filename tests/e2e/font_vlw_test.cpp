// quorvel-font's TFT_eSPI smooth fonts, the .vlw file and the C array, read by a program
// that does what TFT_eSPI's loadFont() and loadMetrics() do (Extensions/Smooth_font.cpp):
// six big-endian 32-bit header numbers, seven for each glyph kept as uint16_t code, uint8_t
// height, width and advance, int8_t dY and dX, the line from the highest and lowest glyph,
// then width * height alpha bytes a glyph. Expected values from a hand-made BDF font and
// DejaVu's design.
#include "font_run.h"

#include <gtest/gtest.h>

#include <string>

namespace {

const std::string DejaVuSans = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// Reads the font from the file `vlw`, or with FONT_ARRAY from that array of the header it
// includes, and prints each glyph with its alpha bytes, then the line.
std::string readerProgram(const std::string& vlw, const std::string& header, const std::string& name)
{
    return "#include <stdio.h>\n#include <stdint.h>\n#include <stdlib.h>\n"
           "#ifdef FONT_ARRAY\n#include \"" + header + "\"\n#endif\n"
           "static const uint8_t *bytes;\n"
           "static uint32_t at;\n"
           "static uint32_t readInt32(void) { uint32_t v = (uint32_t)bytes[at] << 24 | (uint32_t)bytes[at + 1] << 16 | (uint32_t)bytes[at + 2] << 8 | bytes[at + 3]; at += 4; return v; }\n"
           "int main(void) {\n"
           "#ifdef FONT_ARRAY\n"
           "    bytes = " + name + ";\n"
           "#else\n"
           "    static uint8_t file[1 << 20];\n"
           "    FILE *in = fopen(\"" + vlw + "\", \"rb\");\n"
           "    if (!in || fread(file, 1, sizeof file, in) == 0) return 1;\n"
           "    bytes = file;\n"
           "#endif\n"
           "    uint16_t gCount = (uint16_t)readInt32(); readInt32(); readInt32(); readInt32();\n"
           "    uint16_t ascent = (uint16_t)readInt32(), descent = (uint16_t)readInt32();\n"
           "    int maxAscent = ascent, maxDescent = descent;\n"
           "    uint32_t bitmap = 24 + gCount * 28;\n"
           "    for (uint16_t g = 0; g < gCount; g++) {\n"
           "        uint16_t unicode = (uint16_t)readInt32(); uint8_t height = (uint8_t)readInt32(); uint8_t width = (uint8_t)readInt32();\n"
           "        uint8_t advance = (uint8_t)readInt32(); int8_t dY = (int8_t)readInt32(); int8_t dX = (int8_t)readInt32(); readInt32();\n"
           "        int counted = (unicode > 0x20 && unicode < 0xA0 && unicode != 0x7F) || unicode > 0xFF;\n"
           "        if (dY > maxAscent && counted) maxAscent = dY;\n"
           "        if (height - dY > maxDescent && counted) maxDescent = height - dY;\n"
           "        printf(\"%04X %u %u %u %d %d\", unicode, height, width, advance, dY, dX);\n"
           "        for (uint32_t k = 0; k < (uint32_t)width * height; k++) printf(\" %02X\", bytes[bitmap + k]);\n"
           "        printf(\"\\n\");\n"
           "        bitmap += (uint32_t)width * height;\n"
           "    }\n"
           "    printf(\"count %u ascent %u descent %u yAdvance %d\\n\", gCount, ascent, descent, maxAscent + maxDescent);\n"
           "    return 0;\n}\n";
}

class FontVlwTest : public ::testing::Test {
protected:
    ScratchFolder scratch;

    // The .vlw file and the C array of `font` read back; the same text for both.
    std::string readBoth(const std::vector<std::string>& arguments)
    {
        for (const auto& [format, file] : {std::pair{"vlw", "font.vlw"}, {"vlw-c", "font.h"}}) {
            std::vector<std::string> all = {"--format", format, "--name", "font", "-o", scratch.path(file)};
            all.insert(all.end(), arguments.begin(), arguments.end());
            const CommandOutcome result = font(all);
            EXPECT_EQ(result.status, 0) << result.err;
        }
        const std::string program = readerProgram(scratch.path("font.vlw"), "font.h", "font");
        const std::string fromFile = compileAndRun(scratch, "gcc", "reader.c", program, {});
        const std::string fromArray = compileAndRun(scratch, "g++", "reader.cpp", program, {"-DFONT_ARRAY"});
        EXPECT_TRUE(fromArray == fromFile) << "the C array reads otherwise than the file";
        return fromFile;
    }
};

}  // namespace

TEST_F(FontVlwTest, HandMadeBdfGlyphsComeBackWithTheirAlphaBytes)
{
    writeFile(scratch.path("hand.bdf"), handMadeBdf());
    // The BDF's BBX: dY is y + height above the baseline, dX the x; a set pixel is alpha FF.
    const std::string read = readBoth({"--size", "8", "--range", "0x2E,0x41,0x54", scratch.path("hand.bdf")});
    const auto run = [](int count, const char* value) {
        std::string text;
        for (int k = 0; k < count; ++k)
            text += std::string(" ") + value;
        return text;
    };
    EXPECT_EQ(read, "002E 2 2 4 2 1" + run(4, "FF") + "\n"
                    "0041 8 8 8 7 0 00 00 00 FF FF 00 00 00 00 00 FF 00 00 FF 00 00 00 FF 00 00 00 00 FF 00 00 FF FF FF FF FF FF 00"
                    " 00 FF 00 00 00 00 FF 00 00 FF 00 00 00 00 FF 00 00 FF 00 00 00 00 FF 00" + run(8, "00") + "\n"
                    "0054 7 5 6 7 0" + run(5, "FF") + run(6, "00 00 FF 00 00") + "\n"
                    "count 3 ascent 7 descent 1 yAdvance 8\n");
}

TEST_F(FontVlwTest, DejaVuGlyphsHaveTheDesignAdvancesAndTheLineOfTheFont)
{
    // DejaVu Sans at a 16 px em, unhinted: advances 651, 1401 and 1995 of 2048 units for
    // space, 'A' and 'm' are 5, 11 and 16 px; 1901 and 483 units above and below the baseline
    // are 15 and 4 px.
    const std::string read = "\n" + readBoth({"--size", "16", "--em", "--no-hinting", DejaVuSans});
    for (const char* start : {"\n0020 0 0 5 ", "\n0041 ", "\n006D "})
        EXPECT_NE(read.find(start), std::string::npos) << start;
    unsigned height = 0, width = 0, advance = 0;
    ASSERT_EQ(std::sscanf(read.c_str() + read.find("\n0041 ") + 6, "%u %u %u", &height, &width, &advance), 3);
    EXPECT_EQ(advance, 11u);
    ASSERT_EQ(std::sscanf(read.c_str() + read.find("\n006D ") + 6, "%u %u %u", &height, &width, &advance), 3);
    EXPECT_EQ(advance, 16u);
    EXPECT_NE(read.find("count 95 ascent 15 descent 4 "), std::string::npos) << read.substr(read.rfind("count"));
}

TEST_F(FontVlwTest, CodesPastWhatTftEspiKeepsAreRefused)
{
    // U+1D400, a bold mathematical A, which DejaVu's mathematics face has.
    const CommandOutcome symbols = font({"--format", "vlw", "--size", "16", "--range", "0x41,0x1D400", "-o", scratch.path("x.vlw"),
                                         "/usr/share/fonts/truetype/dejavu/DejaVuMathTeXGyre.ttf"});
    EXPECT_EQ(symbols.status, 1);
    EXPECT_NE(symbols.err.find("vlw: U+1D400 is past U+FFFF"), std::string::npos) << symbols.err;
    EXPECT_FALSE(fileExists(scratch.path("x.vlw")));
}
