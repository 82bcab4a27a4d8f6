// LVGL's C fonts: an lv_font_t over lv_font_fmt_txt_dsc_t (lv_font_fmt_txt.h), the glyphs'
// bitmaps at 1, 2, 4 or 8 bits a pixel, unbroken from row to row, their descriptions and
// the character maps, the same text for LVGL 8 and 9 but for what only one of them has
// (LVGL 8's glyph cache). Plain or run-length coded (lvgl_compression.h), with the font's
// kerning pairs when it has any. Pure.
#pragma once

#include "font/font_writer.h"

enum class LvglVersion { Eight, Nine };

// Refused past what LVGL's fields hold even with LV_FONT_FMT_TXT_LARGE; a font that needs
// that setting says so with an #error when it is off.
WrittenFont writeLvglFont(const GlyphFont& font, const FontDescription& description, LvglVersion version);
