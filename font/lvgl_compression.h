// LVGL's compressed glyph bitmaps (bitmap_format 1, LV_USE_FONT_COMPRESSED): each row after
// the first XORed with the one above it, then the levels run-length coded as lv_font_fmt_txt.c's
// rle_next() reads them back: a level, a second equal one starting a run, a 1 bit for each
// further repeat up to 10, an 11th with a 6-bit count of more, a 0 bit and a level to end it.
// A stage after quantising, as LVGL's decoder is one after the bits are read. Pure.
#pragma once

#include "font/glyph.h"

#include <string>

// `bits` is 2 or 4: LVGL decompresses no other depth we write.
void appendCompressedGlyph(const Glyph& glyph, int bits, std::string& out);
