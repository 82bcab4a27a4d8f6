// TFT_eSPI's smooth fonts (Extensions/Smooth_font.cpp): the .vlw file Processing makes, a
// header of six big-endian 32-bit numbers, seven for each glyph, then each glyph's bitmap
// of 8-bit alpha bytes; and the same bytes as a C array for loadFont(array). Pure.
#pragma once

#include "font/font_writer.h"

// Refused past what TFT_eSPI keeps of a field: codes past U+FFFF, a size or advance past
// 255, offsets past -128 to 127.
WrittenFont writeVlwFont(const GlyphFont& font, const FontDescription& description);
WrittenFont writeVlwCArray(const GlyphFont& font, const FontDescription& description);
