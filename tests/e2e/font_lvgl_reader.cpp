/*
 * Reads a font's tables by compiling them into a small program, running it, and turning what it
 * prints into an LvglReading. readLvgl() drives this: it writes lvglHeader()'s declarations where
 * the program includes them, builds readerProgram()'s text around the font file, and hands the
 * output to parseReading(). The output format is shared between the program text and the parser,
 * so a change to one needs the same change in the other. The major version must also be the same
 * for header and program, because LVGL 8 and 9 declare the bitmap function and the structures
 * differently.
 */
#include "font_lvgl_reader.h"

#include "font_run.h"

#include <cstdio>
#include <sstream>
#include <sys/stat.h>

// What a font's C file needs of LVGL `major`'s headers, declared as they declare it.
std::string lvglHeader(int major)
{
    std::string text = "#pragma once\n#include <stdint.h>\n#include <stdbool.h>\n#include <stddef.h>\n";
    // Any major other than 8 gets the LVGL 9 declarations, here and in the branches below.
    text += major == 8 ? "#define LVGL_VERSION_MAJOR 8\n#define LVGL_VERSION_MINOR 3\n#define LVGL_VERSION_PATCH 0\n"
                       : "#define LVGL_VERSION_MAJOR 9\n#define LVGL_VERSION_MINOR 2\n#define LVGL_VERSION_PATCH 0\n";
    // LV_VERSION_CHECK holds only within the same major version: with 9.2.0, (9, 1, 5) and (9, 2,
    // 0) are true, (9, 3, 0) and (8, 0, 0) false. A font file that tests versions therefore takes
    // the branch for the release declared above. LV_FONT_FMT_TXT_LARGE is set only if undefined,
    // so that a -D flag on the command line wins.
    text += "#define LV_VERSION_CHECK(x, y, z) (x == LVGL_VERSION_MAJOR && (y < LVGL_VERSION_MINOR || (y == LVGL_VERSION_MINOR && z <= LVGL_VERSION_PATCH)))\n"
            "#define LV_ATTRIBUTE_LARGE_CONST\n"
            "#ifndef LV_FONT_FMT_TXT_LARGE\n#define LV_FONT_FMT_TXT_LARGE 0\n#endif\n"
            "enum { LV_FONT_SUBPX_NONE, LV_FONT_SUBPX_HOR, LV_FONT_SUBPX_VER, LV_FONT_SUBPX_BOTH };\n"
            "typedef struct { uint16_t adv_w; uint16_t box_w; uint16_t box_h; int16_t ofs_x; int16_t ofs_y; uint8_t bpp; } lv_font_glyph_dsc_t;\n"
            "typedef struct _lv_font_t lv_font_t;\n";
    // The order of the fields matters as well as their names: C++20 accepts designated
    // initializers only in the order of declaration, so moving a field can break the g++ build
    // while gcc still compiles the font.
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
    // The small glyph fields hold a bitmap_index up to 1048575, an adv_w up to 4095 (just under
    // 256 px), boxes up to 255 and offsets from -128 to 127. The order of the cmap types is fixed
    // too: a binary font stores the type as a number, which its loader copies straight into
    // `type`, with 2 for FORMAT0_TINY and 3 for SPARSE_TINY.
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
    // Two forms of kerning. In pairs, glyph_ids holds left and right ids in turn, one byte each
    // when glyph_ids_size is 0 and two bytes when it is 1. In classes, each glyph maps to a class
    // counted from 1, with 0 for a glyph that has none, and the values form a table with one row
    // for each left class.
    text += "typedef struct {\n    const void * glyph_ids;\n    const int8_t * values;\n    uint32_t pair_cnt : 30;\n    uint32_t glyph_ids_size : 2;\n"
            "} lv_font_fmt_txt_kern_pair_t;\n"
            "typedef struct {\n    const int8_t * class_pair_values;\n    const uint8_t * left_class_mapping;\n"
            "    const uint8_t * right_class_mapping;\n    uint8_t left_class_cnt;\n    uint8_t right_class_cnt;\n"
            "} lv_font_fmt_txt_kern_classes_t;\n";
    if (major == 8)
        text += "typedef struct { uint32_t last_letter; uint32_t last_glyph_id; } lv_font_fmt_txt_glyph_cache_t;\n";
    // kern_dsc is a plain pointer, and kern_classes tells which of the two structures it leads to:
    // 0 for pairs, 1 for classes. A bitmap_format of 0 means plain bitmaps. The four bits of bpp
    // are enough for 8.
    text += "typedef struct {\n    const uint8_t * glyph_bitmap;\n    const lv_font_fmt_txt_glyph_dsc_t * glyph_dsc;\n"
            "    const lv_font_fmt_txt_cmap_t * cmaps;\n    const void * kern_dsc;\n    uint16_t kern_scale;\n"
            "    uint16_t cmap_num : 9;\n    uint16_t bpp : 4;\n    uint16_t kern_classes : 1;\n    uint16_t bitmap_format : 2;\n";
    // The descriptor ends differently in each version: LVGL 8 points to a lookup cache, LVGL 9
    // keeps a stride.
    text += major == 8 ? "    lv_font_fmt_txt_glyph_cache_t * cache;\n" : "    uint8_t stride;\n";
    text += "} lv_font_fmt_txt_dsc_t;\n";
    return text;
}

// Prints the line, then for each code LVGL finds a glyph for: the code, adv_w, box_w,
// box_h, ofs_x, ofs_y, then the glyph's levels row by row.
std::string readerProgram(int major, const std::string& fontFile, const std::string& name)
{
    // The pieces have to come in this order: the header, the two LVGL functions, the font file,
    // then the code that uses the font. The font's initializer can name the functions and needs
    // them declared with the right signature and defined for the linker. `name` is pasted behind
    // an & in main(), so it must be the identifier of the font's lv_font_t.
    std::string text = "#include \"lvgl/lvgl.h\"\n#include <stdio.h>\n";
    // These stand in for LVGL's own functions and are never called: main() reads the tables
    // directly.
    text += major == 8 ? "const uint8_t * lv_font_get_bitmap_fmt_txt(const lv_font_t * f, uint32_t c) { (void)f; (void)c; return NULL; }\n"
                       : "const void * lv_font_get_bitmap_fmt_txt(lv_font_glyph_dsc_t * g, lv_draw_buf_t * b) { (void)g; (void)b; return NULL; }\n";
    // In glyphId() a letter below range_start wraps to a huge unsigned number and fails the length
    // test, so one comparison checks both ends. In rleNext() a value equal to the one before it
    // starts a run, in which each 1 bit repeats it and a 0 bit brings a new value: at 4 bits, 5,
    // 5, bits 1 1 0, then 7 give 5 5 5 5 7. After the eleventh 1 bit a 6-bit count takes over. The
    // first value of a glyph cannot start a run. `levels` has room for 65536 pixels, the limit for
    // a compressed box.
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
    // Plain bitmaps are read as one stream of bits with no padding between rows: with a box 5 px
    // wide at 1 bit, the second row starts at bit 5. Kerning is printed last, for characters 0x20
    // to 0xFF only, scaled by kern_scale / 16, and pairs that come to 0 are left out. So a pair
    // missing from the output means no adjustment.
    return text;
}

// Takes the output apart line by line: the font's line first, then a metrics line for each glyph
// followed by as many lines of levels as the box is high, then the lines that start with K. Empty
// output gives an empty reading.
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
        // Kerning has to be tried first. "K" is no hexadecimal digit, so the glyph pattern below
        // would match nothing on such a line and end the loop with all kerning lost.
        if (std::sscanf(text.c_str(), "K %X %X %d", &code, &right, &kern) == 3) {
            reading.kerning[{code, right}] = kern;
            continue;
        }
        // A line of neither form stops the parsing and keeps what was read so far, so callers
        // notice damaged output by a wrong number of glyphs or pairs.
        if (std::sscanf(text.c_str(), "%X %u %u %u %d %d", &code, &advance, &width, &height, &left, &bottom) != 6)
            break;
        LvglGlyph& glyph = reading.glyphs[code];
        // Everything behind the code is kept as text: "0041 128 8 8 0 -1" is stored under 0x41 as
        // "128 8 8 0 -1", which a test can compare in one go.
        glyph.metrics = text.substr(text.find(' ') + 1);
        // The row count is tested before getline(), for otherwise the line after the last row, the
        // next glyph's metrics, would be swallowed. A box with height but no width prints empty
        // lines, and these are consumed here as well.
        for (unsigned row = 0; row < height && std::getline(lines, text); ++row) {
            std::istringstream levels(text);
            // Each level is printed with a space after it, and the loop ends when no number
            // follows the last one. Rows are appended without a break, so pixel (x, y) is at y *
            // box_w + x.
            for (int level = 0; levels >> level;)
                glyph.levels.push_back(level);
        }
    }
    return reading;
}

// The font file read by the reader built for LVGL `major` with `compiler`.
LvglReading readLvgl(const ScratchFolder& scratch, int major, const std::string& compiler, const std::string& fontFile,
                     const std::string& name, const std::vector<std::string>& flags)
{
    // The result is not examined, because tests call this several times with one scratch folder
    // and find the directory already there from the second call on.
    mkdir(scratch.path("lvgl").c_str(), 0755);
    // Written anew on each call, so the header always matches the `major` asked for, even if an
    // earlier call in the same folder used the other one.
    writeFile(scratch.path("lvgl/lvgl.h"), lvglHeader(major));
    // The font is C; as C++ its designated initializers need C++20, and the fields one
    // release adds (LVGL 9.2's stride, static_bitmap) are left zero, as C leaves them.
    std::vector<std::string> allFlags = flags;
    if (compiler == "g++")
        allFlags.insert(allFlags.end(), {"-std=c++20", "-Wno-missing-field-initializers"});
    // The file's extension follows the compiler, and the same `major` goes to the program text as
    // to the header above.
    return parseReading(compileAndRun(scratch, compiler, compiler == "g++" ? "reader.cpp" : "reader.c",
                                      readerProgram(major, fontFile, name), allFlags));
}

bool lvFontConvInstalled()
{
    // The macro is the path of the script that the tests pass to node. Only its presence is
    // checked, not that node exists or that the script runs.
    struct stat status {};
    return stat(QUORVEL_LV_FONT_CONV, &status) == 0;
}

