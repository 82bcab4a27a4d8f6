// LVGL's C fonts read back as LVGL reads them, for the tests of the C and binary fonts: the
// declarations LVGL's own headers make (lv_font.h, lv_font_fmt_txt.h of LVGL 8.3 and 9.2), and
// a reader program that finds each code's glyph through the character maps as
// get_glyph_dsc_id() in lv_font_fmt_txt.c does, reads its bitmap as lv_draw_sw_letter.c does
// (bpp bits a pixel, first pixel in the high bits, rows unbroken) or decompresses it as
// rle_next() does, and prints the kerning as get_kern_value() finds it.
#pragma once

#include "test_pictures.h"

#include <map>
#include <string>
#include <utility>
#include <vector>

struct LvglGlyph {
    std::string metrics;          // "adv_w box_w box_h ofs_x ofs_y"
    std::vector<int> levels;
};

struct LvglReading {
    std::string line;             // "line L base B bpp N"
    std::map<unsigned, LvglGlyph> glyphs;
    std::map<std::pair<unsigned, unsigned>, int> kerning;   // in 1/16 px, as LVGL adds it to adv_w
};

// What a font's C file needs of LVGL `major`'s headers, declared as they declare it.
std::string lvglHeader(int major);

// Prints the line, then for each code LVGL finds a glyph for: the code, adv_w, box_w,
// box_h, ofs_x, ofs_y, then the glyph's levels row by row; then the kerning pairs. `fontFile`
// is included and defines the lv_font_t `name`.
std::string readerProgram(int major, const std::string& fontFile, const std::string& name);

LvglReading parseReading(const std::string& out);

// The font file read by the reader built for LVGL `major` with `compiler`.
LvglReading readLvgl(const ScratchFolder& scratch, int major, const std::string& compiler, const std::string& fontFile,
                     const std::string& name, const std::vector<std::string>& flags = {});

bool lvFontConvInstalled();
