// What LVGL's C fonts and its binary fonts (lv_binfont_loader.c) hold alike, laid out once:
// the glyphs' bitmaps one after another, plain or run-length coded, where each starts, the
// character maps, and the kerning pairs in LVGL's units; with the checks against the fields
// of lv_font_fmt_txt_glyph_dsc_t that both readers fill. Pure.
#pragma once

#include "font/font_writer.h"
#include "font/lvgl_character_maps.h"

#include <cstdint>
#include <string>
#include <vector>

// LVGL's kern pairs: glyph ids, left then right in order, and int8_t values in 1/16 px times
// kern_scale / 16 (12.4), which grows past 16 only for kerning past 7.5 px either way, as
// lv_font_conv scales it. Pairs whose value rounds to 0 are left out.
struct LvglKerning {
    unsigned scale = 0;
    bool wideIds = false;   // 16-bit glyph ids, for fonts of more than 255 glyphs
    std::vector<std::uint16_t> glyphIds;   // two a pair
    std::vector<std::int8_t> values;
};

struct LvglFontParts {
    std::string problem;   // "" or why LVGL cannot hold the font
    std::string bitmaps;   // the glyphs', in glyph order
    std::vector<std::uint64_t> bitmapIndexes;   // where each glyph's starts in `bitmaps`
    bool needsLargeFields = false;   // past the fields LVGL has without LV_FONT_FMT_TXT_LARGE
    std::vector<LvglCharacterMap> maps;
    LvglKerning kerning;
};

// `formatName` starts the problem: "lvgl9-bin".
LvglFontParts lvglFontParts(const GlyphFont& font, const FontDescription& description, const std::string& formatName);
