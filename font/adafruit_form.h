// Adafruit GFX's GFXfont header (gfxfont.h): the glyphs' bitmaps at 1 bit a pixel, one
// GFXglyph for each code from the first to the last, and the GFXfont that setFont() takes,
// all PROGMEM. TFT_eSPI's setFreeFont() takes the same. Pure.
#pragma once

#include "font/font_writer.h"

// Characters past U+00FF are drawn by the bytes from description.byteCodesFrom up, each
// named by a macro NAME_U20AC holding its byte as a string. Refused when a field cannot hold
// the font: such a character without byteCodesFrom (write() takes one byte), a bitmap past
// 65535 bytes, a size past a field's 8 bits.
WrittenFont writeAdafruitFont(const GlyphFont& font, const FontDescription& description);
