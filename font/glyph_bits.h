// A glyph's coverage as the levels of a format of 1 to 8 bits a pixel, packed through the
// pictures' row encoder as one unbroken run of bits: the next row starts in the byte where
// the last one ended, and only the glyph's end is padded to a whole byte, as Adafruit GFX
// and LVGL fonts keep their bitmaps.
#pragma once

#include "font/glyph.h"

#include <cstdint>
#include <string>

// A coverage's level at 1 to 8 bits: its top bits, as lv_font_conv takes them, so that a font
// made by either draws alike (at 1 and 8 bits the same as rounding: 128 and up is ink).
std::uint32_t glyphLevel(std::uint8_t coverage, int bits);

// `bits` is 1, 2, 4 or 8; the first pixel of a byte takes its high bits.
void appendGlyphBits(const Glyph& glyph, int bits, std::string& out);
