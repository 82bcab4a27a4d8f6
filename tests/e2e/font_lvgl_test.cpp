// quorvel-font's LVGL 8 and 9 C fonts, built as C and C++ against the declarations LVGL's
// own headers make (lv_font.h, lv_font_fmt_txt.h of LVGL 8.3 and 9.2) and read back as
// LVGL reads them: a code's glyph found through the character maps as get_glyph_dsc_id()
// in lv_font_fmt_txt.c finds it, the bitmap read as lv_draw_sw_letter.c reads it (bpp bits
// a pixel, first pixel in the high bits, rows unbroken). Expected values from a hand-made
// BDF font, and from lv_font_conv (npm, run by node) on the same font, size and range.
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

// What a font's C file needs of LVGL `major`'s headers, declared as they declare it.
std::string lvglHeader(int major)
{
    std::string text = "#pragma once\n#include <stdint.h>\n#include <stdbool.h>\n#include <stddef.h>\n";
    text += major == 8 ? "#define LVGL_VERSION_MAJOR 8\n#define LVGL_VERSION_MINOR 3\n#define LVGL_VERSION_PATCH 0\n"
                       : "#define LVGL_VERSION_MAJOR 9\n#define LVGL_VERSION_MINOR 2\n#define LVGL_VERSION_PATCH 0\n";
    text += "#define LV_VERSION_CHECK(x, y, z) (x == LVGL_VERSION_MAJOR && (y < LVGL_VERSION_MINOR || (y == LVGL_VERSION_MINOR && z <= LVGL_VERSION_PATCH)))\n"
            "#define LV_ATTRIBUTE_LARGE_CONST\n"
            "#ifndef LV_FONT_FMT_TXT_LARGE\n#define LV_FONT_FMT_TXT_LARGE 0\n#endif\n"
            "enum { LV_FONT_SUBPX_NONE, LV_FONT_SUBPX_HOR, LV_FONT_SUBPX_VER, LV_FONT_SUBPX_BOTH };\n"
            "typedef struct { uint16_t adv_w; uint16_t box_w; uint16_t box_h; int16_t ofs_x; int16_t ofs_y; uint8_t bpp; } lv_font_glyph_dsc_t;\n"
            "typedef struct _lv_font_t lv_font_t;\n";
    if (major == 8)
        text += "struct _lv_font_t {\n"
                "    bool (*get_glyph_dsc)(const lv_font_t *, lv_font_glyph_dsc_t *, uint32_t, uint32_t);\n"
                "    const uint8_t * (*get_glyph_bitmap)(const lv_font_t *, uint32_t);\n"
                "    int16_t line_height;\n    int16_t base_line;\n    uint8_t subpx : 2;\n"
                "    int8_t underline_position;\n    int8_t underline_thickness;\n"
                "    const void * dsc;\n    const lv_font_t * fallback;\n    void * user_data;\n};\n"
                "const uint8_t * lv_font_get_bitmap_fmt_txt(const lv_font_t *, uint32_t);\n";
    else
        text += "typedef struct _lv_draw_buf_t lv_draw_buf_t;\n"
                "struct _lv_font_t {\n"
                "    bool (*get_glyph_dsc)(const lv_font_t *, lv_font_glyph_dsc_t *, uint32_t, uint32_t);\n"
                "    const void * (*get_glyph_bitmap)(lv_font_glyph_dsc_t *, lv_draw_buf_t *);\n"
                "    void (*release_glyph)(const lv_font_t *, lv_font_glyph_dsc_t *);\n"
                "    int32_t line_height;\n    int32_t base_line;\n"
                "    uint8_t subpx : 2;\n    uint8_t kerning : 1;\n    uint8_t static_bitmap : 1;\n"
                "    int8_t underline_position;\n    int8_t underline_thickness;\n"
                "    const void * dsc;\n    const lv_font_t * fallback;\n    void * user_data;\n};\n"
                "const void * lv_font_get_bitmap_fmt_txt(lv_font_glyph_dsc_t *, lv_draw_buf_t *);\n";
    text += "bool lv_font_get_glyph_dsc_fmt_txt(const lv_font_t *, lv_font_glyph_dsc_t *, uint32_t, uint32_t);\n"
            "typedef struct {\n#if LV_FONT_FMT_TXT_LARGE == 0\n"
            "    uint32_t bitmap_index : 20;\n    uint32_t adv_w : 12;\n    uint8_t box_w;\n    uint8_t box_h;\n    int8_t ofs_x;\n    int8_t ofs_y;\n"
            "#else\n"
            "    uint32_t bitmap_index;\n    uint32_t adv_w;\n    uint16_t box_w;\n    uint16_t box_h;\n    int16_t ofs_x;\n    int16_t ofs_y;\n"
            "#endif\n} lv_font_fmt_txt_glyph_dsc_t;\n"
            "enum { LV_FONT_FMT_TXT_CMAP_FORMAT0_FULL, LV_FONT_FMT_TXT_CMAP_SPARSE_FULL, LV_FONT_FMT_TXT_CMAP_FORMAT0_TINY, LV_FONT_FMT_TXT_CMAP_SPARSE_TINY };\n"
            "typedef uint8_t lv_font_fmt_txt_cmap_type_t;\n"
            "typedef struct {\n    uint32_t range_start;\n    uint16_t range_length;\n    uint16_t glyph_id_start;\n"
            "    const uint16_t * unicode_list;\n    const void * glyph_id_ofs_list;\n    uint16_t list_length;\n"
            "    lv_font_fmt_txt_cmap_type_t type;\n} lv_font_fmt_txt_cmap_t;\n";
    text += "typedef struct {\n    const void * glyph_ids;\n    const int8_t * values;\n    uint32_t pair_cnt : 30;\n    uint32_t glyph_ids_size : 2;\n"
            "} lv_font_fmt_txt_kern_pair_t;\n"
            "typedef struct {\n    const int8_t * class_pair_values;\n    const uint8_t * left_class_mapping;\n"
            "    const uint8_t * right_class_mapping;\n    uint8_t left_class_cnt;\n    uint8_t right_class_cnt;\n"
            "} lv_font_fmt_txt_kern_classes_t;\n";
    if (major == 8)
        text += "typedef struct { uint32_t last_letter; uint32_t last_glyph_id; } lv_font_fmt_txt_glyph_cache_t;\n";
    text += "typedef struct {\n    const uint8_t * glyph_bitmap;\n    const lv_font_fmt_txt_glyph_dsc_t * glyph_dsc;\n"
            "    const lv_font_fmt_txt_cmap_t * cmaps;\n    const void * kern_dsc;\n    uint16_t kern_scale;\n"
            "    uint16_t cmap_num : 9;\n    uint16_t bpp : 4;\n    uint16_t kern_classes : 1;\n    uint16_t bitmap_format : 2;\n";
    text += major == 8 ? "    lv_font_fmt_txt_glyph_cache_t * cache;\n" : "    uint8_t stride;\n";
    text += "} lv_font_fmt_txt_dsc_t;\n";
    return text;
}

// Prints the line, then for each code LVGL finds a glyph for: the code, adv_w, box_w,
// box_h, ofs_x, ofs_y, then the glyph's levels row by row.
std::string readerProgram(int major, const std::string& fontFile, const std::string& name)
{
    std::string text = "#include \"lvgl/lvgl.h\"\n#include <stdio.h>\n";
    text += major == 8 ? "const uint8_t * lv_font_get_bitmap_fmt_txt(const lv_font_t * f, uint32_t c) { (void)f; (void)c; return NULL; }\n"
                       : "const void * lv_font_get_bitmap_fmt_txt(lv_font_glyph_dsc_t * g, lv_draw_buf_t * b) { (void)g; (void)b; return NULL; }\n";
    text += "bool lv_font_get_glyph_dsc_fmt_txt(const lv_font_t * f, lv_font_glyph_dsc_t * g, uint32_t c, uint32_t n)\n"
            "{ (void)f; (void)g; (void)c; (void)n; return false; }\n"
            "#include \"" + fontFile + "\"\n"
            "/* get_glyph_dsc_id() in LVGL's lv_font_fmt_txt.c: the first map whose span holds the code decides. */\n"
            "static uint32_t glyphId(const lv_font_fmt_txt_dsc_t * fdsc, uint32_t letter)\n{\n"
            "    for (uint16_t i = 0; i < fdsc->cmap_num; i++) {\n"
            "        const lv_font_fmt_txt_cmap_t * map = &fdsc->cmaps[i];\n"
            "        uint32_t rcp = letter - map->range_start;\n"
            "        if (rcp >= map->range_length) continue;\n"
            "        if (map->type == LV_FONT_FMT_TXT_CMAP_FORMAT0_TINY) return map->glyph_id_start + rcp;\n"
            "        if (map->type == LV_FONT_FMT_TXT_CMAP_SPARSE_TINY) {\n"
            "            for (uint16_t k = 0; k < map->list_length; k++)\n"
            "                if (map->unicode_list[k] == rcp) return map->glyph_id_start + k;\n"
            "            return 0;\n"
            "        }\n"
            "        return 0;\n"
            "    }\n"
            "    return 0;\n}\n"
            "/* decompress(), rle_next() and get_bits() in lv_font_fmt_txt.c, keeping the levels rather than\n"
            "   mapping them to opacities: bitmap_format 1 XORs each row with the one above. */\n"
            "static const uint8_t * rleIn; static uint32_t rleBit; static unsigned rleBpp, rleState, rlePrev, rleCount;\n"
            "static unsigned getBits(const uint8_t * in, uint32_t pos, unsigned len)\n"
            "{ uint32_t byte = pos >> 3; pos &= 7; if (pos + len >= 8) return ((in[byte] << 8 | in[byte + 1]) >> (16 - pos - len)) & ((1u << len) - 1);\n"
            "  return (in[byte] >> (8 - pos - len)) & ((1u << len) - 1); }\n"
            "static unsigned rleNext(void)\n{\n"
            "    unsigned ret = 0;\n"
            "    if (rleState == 0) {\n"
            "        ret = getBits(rleIn, rleBit, rleBpp);\n"
            "        if (rleBit != 0 && rlePrev == ret) { rleCount = 0; rleState = 1; }\n"
            "        rlePrev = ret; rleBit += rleBpp;\n"
            "    } else if (rleState == 1) {\n"
            "        unsigned v = getBits(rleIn, rleBit, 1); rleCount++; rleBit += 1;\n"
            "        if (v == 1) {\n"
            "            ret = rlePrev;\n"
            "            if (rleCount == 11) {\n"
            "                rleCount = getBits(rleIn, rleBit, 6); rleBit += 6;\n"
            "                if (rleCount != 0) rleState = 2;\n"
            "                else { ret = getBits(rleIn, rleBit, rleBpp); rlePrev = ret; rleBit += rleBpp; rleState = 0; }\n"
            "            }\n"
            "        } else { ret = getBits(rleIn, rleBit, rleBpp); rlePrev = ret; rleBit += rleBpp; rleState = 0; }\n"
            "    } else {\n"
            "        ret = rlePrev; rleCount--;\n"
            "        if (rleCount == 0) { ret = getBits(rleIn, rleBit, rleBpp); rlePrev = ret; rleBit += rleBpp; rleState = 0; }\n"
            "    }\n"
            "    return ret;\n}\n"
            "/* get_kern_value() in lv_font_fmt_txt.c: kern pairs searched for (left, right), or kern classes. */\n"
            "static int kernValue(const lv_font_fmt_txt_dsc_t * fdsc, uint32_t left, uint32_t right)\n{\n"
            "    if (fdsc->kern_classes == 0) {\n"
            "        const lv_font_fmt_txt_kern_pair_t * k = (const lv_font_fmt_txt_kern_pair_t *)fdsc->kern_dsc;\n"
            "        for (uint32_t i = 0; i < k->pair_cnt; i++) {\n"
            "            uint32_t l = k->glyph_ids_size == 0 ? ((const uint8_t *)k->glyph_ids)[2 * i] : ((const uint16_t *)k->glyph_ids)[2 * i];\n"
            "            uint32_t r = k->glyph_ids_size == 0 ? ((const uint8_t *)k->glyph_ids)[2 * i + 1] : ((const uint16_t *)k->glyph_ids)[2 * i + 1];\n"
            "            if (l == left && r == right) return k->values[i];\n"
            "        }\n"
            "        return 0;\n"
            "    }\n"
            "    const lv_font_fmt_txt_kern_classes_t * k = (const lv_font_fmt_txt_kern_classes_t *)fdsc->kern_dsc;\n"
            "    uint8_t lc = k->left_class_mapping[left], rc = k->right_class_mapping[right];\n"
            "    return lc > 0 && rc > 0 ? k->class_pair_values[(lc - 1) * k->right_class_cnt + (rc - 1)] : 0;\n"
            "}\n"
            "static unsigned levels[1 << 16];\n"
            "static void decompress(const uint8_t * in, unsigned w, unsigned h, unsigned bpp, int prefilter)\n"
            "{\n"
            "    rleIn = in; rleBit = 0; rleBpp = bpp; rleState = 0; rlePrev = 0; rleCount = 0;\n"
            "    for (unsigned y = 0; y < h; y++)\n"
            "        for (unsigned x = 0; x < w; x++)\n"
            "            levels[y * w + x] = rleNext() ^ (prefilter && y > 0 ? levels[(y - 1) * w + x] : 0u);\n"
            "}\n"
            "int main(void)\n{\n"
            "    const lv_font_t * font = &" + name + ";\n"
            "    const lv_font_fmt_txt_dsc_t * fdsc = (const lv_font_fmt_txt_dsc_t *)font->dsc;\n"
            "    const unsigned bpp = fdsc->bpp;\n"
            "    printf(\"line %d base %d bpp %u\\n\", (int)font->line_height, (int)font->base_line, bpp);\n"
            "    for (uint32_t letter = 1; letter < 0x30000; letter++) {\n"
            "        uint32_t id = glyphId(fdsc, letter);\n"
            "        if (id == 0) continue;\n"
            "        const lv_font_fmt_txt_glyph_dsc_t * g = &fdsc->glyph_dsc[id];\n"
            "        printf(\"%04X %u %u %u %d %d\\n\", (unsigned)letter, (unsigned)g->adv_w, (unsigned)g->box_w, (unsigned)g->box_h,\n"
            "               (int)g->ofs_x, (int)g->ofs_y);\n"
            "        uint32_t bit = (uint32_t)g->bitmap_index * 8;\n"
            "        if (fdsc->bitmap_format != 0)\n"
            "            decompress(&fdsc->glyph_bitmap[g->bitmap_index], g->box_w, g->box_h, bpp, fdsc->bitmap_format == 1);\n"
            "        for (unsigned y = 0; y < g->box_h; y++) {\n"
            "            for (unsigned x = 0; x < g->box_w; x++, bit += bpp)\n"
            "                printf(\"%u \", fdsc->bitmap_format != 0 ? levels[y * g->box_w + x]\n"
            "                                   : (unsigned)(fdsc->glyph_bitmap[bit >> 3] >> (8 - bpp - (bit & 7))) & ((1u << bpp) - 1));\n"
            "            printf(\"\\n\");\n"
            "        }\n"
            "    }\n"
            "    if (fdsc->kern_dsc)\n"
            "        for (uint32_t left = 0x20; left < 0x100; left++)\n"
            "            for (uint32_t right = 0x20; right < 0x100; right++) {\n"
            "                uint32_t l = glyphId(fdsc, left), r = glyphId(fdsc, right);\n"
            "                int kv = l && r ? (kernValue(fdsc, l, r) * fdsc->kern_scale) >> 4 : 0;\n"
            "                if (kv != 0) printf(\"K %04X %04X %d\\n\", (unsigned)left, (unsigned)right, kv);\n"
            "            }\n"
            "    return 0;\n}\n";
    return text;
}

struct LvglGlyph {
    std::string metrics;          // "adv_w box_w box_h ofs_x ofs_y"
    std::vector<int> levels;
};

struct LvglReading {
    std::string line;             // "line L base B bpp N"
    std::map<unsigned, LvglGlyph> glyphs;
    std::map<std::pair<unsigned, unsigned>, int> kerning;   // in 1/16 px, as LVGL adds it to adv_w
};

LvglReading parseReading(const std::string& out)
{
    LvglReading reading;
    std::istringstream lines(out);
    std::getline(lines, reading.line);
    std::string text;
    while (std::getline(lines, text)) {
        unsigned code = 0, advance = 0, width = 0, height = 0;
        int left = 0, bottom = 0;
        unsigned right = 0;
        int kern = 0;
        if (std::sscanf(text.c_str(), "K %X %X %d", &code, &right, &kern) == 3) {
            reading.kerning[{code, right}] = kern;
            continue;
        }
        if (std::sscanf(text.c_str(), "%X %u %u %u %d %d", &code, &advance, &width, &height, &left, &bottom) != 6)
            break;
        LvglGlyph& glyph = reading.glyphs[code];
        glyph.metrics = text.substr(text.find(' ') + 1);
        for (unsigned row = 0; row < height && std::getline(lines, text); ++row) {
            std::istringstream levels(text);
            for (int level = 0; levels >> level;)
                glyph.levels.push_back(level);
        }
    }
    return reading;
}

// The font file read by the reader built for LVGL `major` with `compiler`.
LvglReading readLvgl(const ScratchFolder& scratch, int major, const std::string& compiler, const std::string& fontFile,
                     const std::string& name, const std::vector<std::string>& flags = {})
{
    mkdir(scratch.path("lvgl").c_str(), 0755);
    writeFile(scratch.path("lvgl/lvgl.h"), lvglHeader(major));
    // The font is C; as C++ its designated initializers need C++20, and the fields one
    // release adds (LVGL 9.2's stride, static_bitmap) are left zero, as C leaves them.
    std::vector<std::string> allFlags = flags;
    if (compiler == "g++")
        allFlags.insert(allFlags.end(), {"-std=c++20", "-Wno-missing-field-initializers"});
    return parseReading(compileAndRun(scratch, compiler, compiler == "g++" ? "reader.cpp" : "reader.c",
                                      readerProgram(major, fontFile, name), allFlags));
}

bool lvFontConvInstalled()
{
    struct stat status {};
    return stat(QUORVEL_LV_FONT_CONV, &status) == 0;
}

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
