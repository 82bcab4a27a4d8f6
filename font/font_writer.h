// A font written whole into bytes in one of the formats, or refused before any byte when
// the format cannot hold it. Pure: no files here.
#pragma once

#include "font/font_form.h"
#include "font/glyph.h"

#include <cstddef>
#include <string>
#include <string_view>

struct FontDescription {
    std::string name;     // a C identifier
    std::string origin;   // the fonts and options, for the comment at the top
    int bits = 1;         // a pixel, one the format takes
    bool compressed = false;   // LVGL's run-length coding, for the formats that have it
    char32_t byteCodesFrom = 0;
    bool solidCells = false;      // u8g2: every glyph's box its whole cell, for solid text   // Adafruit GFX: the first byte for characters past U+00FF, 0 for none
};

struct WrittenFont {
    std::string bytes;
    std::size_t bitmapBytes = 0;   // of the glyphs' bitmaps
    std::size_t tableBytes = 0;    // of the glyph and font descriptions
    std::string problem;           // "" or why the format cannot hold the font
    std::string warning;           // "" or what the user must know to load the font written
};

WrittenFont writeFont(FontForm form, const GlyphFont& font, const FontDescription& description);

// What a format gives back for a font it cannot hold: no bytes, and why.
WrittenFont refusedFont(std::string problem);

// The glyphs' bitmap bytes as the items of a C array, `perLine` to a line; one 0 where there
// are none, since C has no empty array (no glyph reads it).
void appendBitmapItems(std::string& out, std::string_view bitmaps, int perLine);
