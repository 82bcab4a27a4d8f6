// A u8g2 font for u8g2_SetFont(): the 23-byte header, then each glyph as u8g2_font.c's
// u8g2_font_decode_glyph() reads it (box and advance in fields of the font's bit widths,
// then runs of clear and set pixels, least significant bit first), the codes up to 255 with
// jumps to 'A' and 'a', those past it behind the lookup table u8g2_font_get_glyph_data()
// walks. 1 bit a pixel. Pure.
//
// u8g2_SetFontMode() picks transparent (1) or solid (0) at draw time; solid paints each
// glyph's box, clear pixels too. A transparent font keeps boxes tight; a solid one gives
// every glyph the font's common height and its whole advance, so that solid text clears
// its line behind it.
#pragma once

#include "font/font_writer.h"

// Refused when a code passes U+FFFF, a glyph passes u8g2's 8-bit fields or takes more than
// the 255 bytes a glyph's jump reaches.
WrittenFont writeU8g2Font(const GlyphFont& font, const FontDescription& description);
