// LVGL 9's binary fonts, for lv_binfont_create(): the sections that lv_binfont_loader.c reads
// one after another, each a 32-bit length (its own 8 bytes counted), a four-letter label and
// its data, little-endian and padded to 4 bytes: "head" (the lines, the fields' widths, bpp,
// compression), "cmap" (the character maps), "loca" (where each glyph starts in "glyf"),
// "glyf" (each glyph's advance, offsets and box in bit fields, its bitmap straight after them
// in the same bit stream), and "kern" (the pairs) when the font has any. The bitmaps, maps and
// kerning are the C fonts' own (lvgl_font_parts.h). Pure.
#pragma once

#include "font/font_writer.h"

WrittenFont writeLvglBinaryFont(const GlyphFont& font, const FontDescription& description);
