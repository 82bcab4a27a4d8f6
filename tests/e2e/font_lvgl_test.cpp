// quorvel-font's LVGL 8 and 9 C fonts, built as C and C++ against the declarations LVGL's
// own headers make (lv_font.h, lv_font_fmt_txt.h of LVGL 8.3 and 9.2) and read back as
// LVGL reads them: a code's glyph found through the character maps as get_glyph_dsc_id()
// in lv_font_fmt_txt.c finds it, the bitmap read as lv_draw_sw_letter.c reads it (bpp bits
// a pixel, first pixel in the high bits, rows unbroken). Expected values from a hand-made
// BDF font, and from lv_font_conv (npm, run by node) on the same font, size and range.
#include "font_lvgl_reader.h"
#include "font_run.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace {

const std::string DejaVuSans = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

class FontLvglTest : public ::testing::Test {
protected:
    ScratchFolder scratch;
};

}  // namespace

TEST_F(FontLvglTest, HandMadeBdfGlyphsComeBackWithTheirLevelsBoxesAndAdvances)
{
    writeFile(scratch.path("hand.bdf"),
              "STARTFONT 2.1\nFONT -quorvel-test-medium-r-normal--8-80-75-75-c-80-iso10646-1\nSIZE 8 75 75\n"
              "FONTBOUNDINGBOX 8 8 0 -1\nSTARTPROPERTIES 4\nFONT_ASCENT 7\nFONT_DESCENT 1\n"
              "CHARSET_REGISTRY \"ISO10646\"\nCHARSET_ENCODING \"1\"\nENDPROPERTIES\nCHARS 3\n"
              "STARTCHAR period\nENCODING 46\nSWIDTH 500 0\nDWIDTH 4 0\nBBX 2 2 1 0\nBITMAP\nC0\nC0\nENDCHAR\n"
              "STARTCHAR T\nENCODING 84\nSWIDTH 750 0\nDWIDTH 6 0\nBBX 3 3 0 -1\nBITMAP\nE0\n40\n40\nENDCHAR\n"
              "STARTCHAR arrow\nENCODING 8594\nSWIDTH 750 0\nDWIDTH 6 0\nBBX 3 1 1 3\nBITMAP\nE0\nENDCHAR\n"
              "ENDFONT\n");
    // The BDF's own numbers: adv_w is DWIDTH in 1/16 px, ofs_y the BBX's y; a set pixel is
    // the top level of the depth. Three codes far apart: one sparse map.
    for (const int bits : {1, 2, 4, 8}) {
        SCOPED_TRACE(bits);
        const int top = (1 << bits) - 1;
        for (const int major : {8, 9}) {
            SCOPED_TRACE(major);
            const std::string file = "hand" + std::to_string(major) + ".c";
            const CommandOutcome result = font({"--format", "lvgl" + std::to_string(major), "--bpp", std::to_string(bits), "--size", "8",
                                                "--range", "0x2E,0x54,0x2192,0x41", "--name", "hand", "-o", scratch.path(file),
                                                scratch.path("hand.bdf")});
            ASSERT_EQ(result.status, 0) << result.err;
            EXPECT_EQ(result.err, "quorvel-font: warning: in none of the fonts, and left out (1): U+0041\n");
            for (const char* compiler : {"gcc", "g++"}) {
                SCOPED_TRACE(compiler);
                const LvglReading reading = readLvgl(scratch, major, compiler, file, "hand");
                EXPECT_EQ(reading.line, "line 8 base 1 bpp " + std::to_string(bits));
                ASSERT_EQ(reading.glyphs.size(), 3u);
                EXPECT_EQ(reading.glyphs.at(0x2E).metrics, "64 2 2 1 0");
                EXPECT_EQ(reading.glyphs.at(0x2E).levels, (std::vector<int>{top, top, top, top}));
                EXPECT_EQ(reading.glyphs.at(0x54).metrics, "96 3 3 0 -1");
                EXPECT_EQ(reading.glyphs.at(0x54).levels, (std::vector<int>{top, top, top, 0, top, 0, 0, top, 0}));
                EXPECT_EQ(reading.glyphs.at(0x2192).metrics, "96 3 1 1 3");
                EXPECT_EQ(reading.glyphs.at(0x2192).levels, (std::vector<int>{top, top, top}));
            }
        }
    }
}

TEST_F(FontLvglTest, DejaVuMatchesLvFontConvInGlyphsAdvancesAndBoxesAndWithinALevelInBitmaps)
{
    if (!lvFontConvInstalled())
        GTEST_SKIP() << "lv_font_conv is not installed: run scripts/setup --tests";
    // Latin, and arrows and a bullet as the symbols.
    const std::string ranges = "0x20-0x7E,0x2190-0x2199,0x2022";
    for (const int bits : {1, 2, 4, 8}) {
        SCOPED_TRACE(bits);
        const CommandOutcome reference = run({"node", QUORVEL_LV_FONT_CONV, "--font", DejaVuSans, "--size", "16", "--bpp",
                                              std::to_string(bits), "--range", ranges, "--format", "lvgl", "--no-compress",
                                              "--no-kerning", "-o", scratch.path("reference.c")});
        ASSERT_EQ(reference.status, 0) << reference.err;
        for (const int major : {8, 9}) {
            SCOPED_TRACE(major);
            const CommandOutcome result = font({"--format", "lvgl" + std::to_string(major), "--bpp", std::to_string(bits), "--size",
                                                "16", "--em", "--range", ranges, "-o", scratch.path("ours.c"), DejaVuSans});
            ASSERT_EQ(result.status, 0) << result.err;
            const LvglReading expected = readLvgl(scratch, major, "gcc", "reference.c", "reference");
            ASSERT_EQ(expected.glyphs.size(), 95u + 10u + 1u);
            for (const char* compiler : {"gcc", "g++"}) {
                SCOPED_TRACE(compiler);
                const LvglReading ours = readLvgl(scratch, major, compiler, "ours.c", "ours");
                ASSERT_EQ(ours.glyphs.size(), expected.glyphs.size());
                int moreThanALevel = 0;
                for (const auto& [code, glyph] : expected.glyphs) {
                    SCOPED_TRACE(code);
                    ASSERT_TRUE(ours.glyphs.contains(code));
                    const LvglGlyph& mine = ours.glyphs.at(code);
                    EXPECT_EQ(mine.metrics, glyph.metrics);
                    if (mine.levels.size() != glyph.levels.size())
                        continue;
                    for (std::size_t k = 0; k < glyph.levels.size(); ++k)
                        moreThanALevel += std::abs(mine.levels[k] - glyph.levels[k]) > 1 ? 1 : 0;
                }
                EXPECT_EQ(moreThanALevel, 0);
            }
        }
    }
}

TEST_F(FontLvglTest, GlyphsPastTheSmallFieldsStopTheBuildUnlessLargeFieldsAreOn)
{
    // DejaVu Sans's 'W' at a 300 px em: wider than 255 px, and an advance of 2025 of 2048
    // units, 296.63 px, so adv_w 4746 in 1/16 px, past the small field's 12 bits.
    const CommandOutcome result = font({"--format", "lvgl8", "--size", "300", "--em", "--chars", "W", "--name", "large", "-o",
                                        scratch.path("large.c"), DejaVuSans});
    ASSERT_EQ(result.status, 0) << result.err;
    mkdir(scratch.path("lvgl").c_str(), 0755);
    writeFile(scratch.path("lvgl/lvgl.h"), lvglHeader(8));
    writeFile(scratch.path("reader.c"), readerProgram(8, "large.c", "large"));
    const CommandOutcome small = run({"gcc", "-I", scratch.root(), "-o", scratch.path("reader"), scratch.path("reader.c")});
    EXPECT_NE(small.status, 0);
    EXPECT_NE(small.err.find("large needs LV_FONT_FMT_TXT_LARGE 1 in lv_conf.h"), std::string::npos) << small.err;

    const LvglReading reading = readLvgl(scratch, 8, "gcc", "large.c", "large", {"-DLV_FONT_FMT_TXT_LARGE=1"});
    ASSERT_TRUE(reading.glyphs.contains('W'));
    unsigned advance = 0, width = 0;
    ASSERT_EQ(std::sscanf(reading.glyphs.at('W').metrics.c_str(), "%u %u", &advance, &width), 2);
    EXPECT_EQ(advance, 4746u);
    EXPECT_GT(width, 255u);
}

// The bytes of the glyph bitmap array in a font's C file, counted from its initialiser.
std::size_t bitmapArrayBytes(const std::string& file)
{
    const std::string text = readFile(file);
    const std::size_t start = text.find("glyph_bitmap[] = {");
    const std::size_t end = text.find("};", start);
    std::size_t bytes = 0;
    for (std::size_t at = text.find("0x", start); at < end; at = text.find("0x", at + 2))
        ++bytes;
    return bytes;
}

TEST_F(FontLvglTest, CompressedGlyphsDecompressAsLvglDoesToTheSameLevelsAndNoLargerThanLvFontConvs)
{
    if (!lvFontConvInstalled())
        GTEST_SKIP() << "lv_font_conv is not installed: run scripts/setup --tests";
    const std::string ranges = "0x20-0x7E,0xA0-0xFF";
    for (const int bits : {2, 4}) {
        SCOPED_TRACE(bits);
        const CommandOutcome reference = run({"node", QUORVEL_LV_FONT_CONV, "--font", DejaVuSans, "--size", "24", "--bpp",
                                              std::to_string(bits), "--range", ranges, "--format", "lvgl", "--no-kerning", "-o",
                                              scratch.path("reference.c")});
        ASSERT_EQ(reference.status, 0) << reference.err;
        for (const int major : {8, 9}) {
            SCOPED_TRACE(major);
            for (const char* file : {"plain.c", "packed.c"}) {
                std::vector<std::string> arguments = {"--format", "lvgl" + std::to_string(major), "--bpp", std::to_string(bits), "--size",
                                                      "24", "--em", "--range", ranges, "--name", "sans", "-o", scratch.path(file), DejaVuSans};
                if (std::string(file) == "packed.c")
                    arguments.push_back("--compress");
                const CommandOutcome result = font(arguments);
                ASSERT_EQ(result.status, 0) << result.err;
            }
            const std::vector<std::string> compressedOn = {"-DLV_USE_FONT_COMPRESSED=1"};
            const LvglReading plain = readLvgl(scratch, major, "gcc", "plain.c", "sans");
            const LvglReading packed = readLvgl(scratch, major, "gcc", "packed.c", "sans", compressedOn);
            ASSERT_EQ(plain.glyphs.size(), 95u + 96u);
            ASSERT_EQ(packed.glyphs.size(), plain.glyphs.size());
            for (const auto& [code, glyph] : plain.glyphs) {
                SCOPED_TRACE(code);
                EXPECT_EQ(packed.glyphs.at(code).metrics, glyph.metrics);
                EXPECT_TRUE(packed.glyphs.at(code).levels == glyph.levels) << "levels differ after decompressing";
            }
            EXPECT_LE(bitmapArrayBytes(scratch.path("packed.c")), bitmapArrayBytes(scratch.path("reference.c")));
            EXPECT_LT(bitmapArrayBytes(scratch.path("packed.c")), bitmapArrayBytes(scratch.path("plain.c")));
        }
    }
}

TEST_F(FontLvglTest, KerningPairsGiveTheFontsKernTableAsLvglAppliesIt)
{
    // The expected pairs from DejaVu Sans's kern table as fontTools reads it: for each pair of
    // printable ASCII characters, units * 16 px * 16 / unitsPerEm, in 1/16 px rounded half away
    // from zero. (lv_font_conv 1.5.3 finds no kerning in DejaVu at all.)
    const std::string script =
        "import math, sys\nfrom fontTools.ttLib import TTFont\n"
        "font = TTFont(sys.argv[1])\nunits = font['head'].unitsPerEm\n"
        "code = {name: c for c, name in font.getBestCmap().items() if 0x20 <= c <= 0x7E}\n"
        "for (left, right), value in sorted(font['kern'].kernTables[0].kernTable.items()):\n"
        "    if left in code and right in code:\n"
        "        x = value * 256 / units\n"
        "        kv = int(math.copysign(math.floor(abs(x) + 0.5), x))\n"
        "        if kv: print('K %04X %04X %d' % (code[left], code[right], kv))\n";
    const CommandOutcome table = run({"/usr/bin/python3", "-c", script, DejaVuSans});
    ASSERT_EQ(table.status, 0) << table.err << "(Debian: python3-fonttools)";
    const LvglReading expected = parseReading("line\n" + table.out);
    // DejaVu Sans kerns "AV", "To" and many more: a test of something, not of nothing.
    ASSERT_GT(expected.kerning.size(), 100u);
    for (const int major : {8, 9}) {
        SCOPED_TRACE(major);
        const CommandOutcome result = font({"--format", "lvgl" + std::to_string(major), "--kerning", "--size", "16", "--em", "--range",
                                            "0x20-0x7E", "-o", scratch.path("ours.c"), DejaVuSans});
        ASSERT_EQ(result.status, 0) << result.err;
        for (const char* compiler : {"gcc", "g++"}) {
            SCOPED_TRACE(compiler);
            const LvglReading ours = readLvgl(scratch, major, compiler, "ours.c", "ours");
            EXPECT_EQ(ours.kerning.size(), expected.kerning.size());
            int differing = 0;
            for (const auto& [pair, value] : expected.kerning)
                differing += !ours.kerning.contains(pair) || ours.kerning.at(pair) != value ? 1 : 0;
            EXPECT_EQ(differing, 0);
        }
    }
}
