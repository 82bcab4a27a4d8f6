// A font as the formats take it: each character's coverage bitmap (0 clear to 255 ink, row
// after row) placed against the pen on the baseline, and the lines' measures. Pure data.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

struct Glyph {
    char32_t code = 0;
    int advance64 = 0;   // pen advance in 1/64 px, as hinted
    long linearAdvance = 0;   // the advance as designed, unhinted, in 1/65536 px
    int width = 0;       // bitmap size in pixels
    int height = 0;
    int left = 0;        // from the pen to the bitmap's left column
    int top = 0;         // from the baseline up to the bitmap's top row
    std::vector<std::uint8_t> coverage;   // width * height

    int advance() const { return (advance64 + 32) >> 6; }   // whole pixels, rounded
    long advanceSixteenths() const { return (linearAdvance + 2048) >> 12; }   // 1/16 px, rounded
};

struct LineMetrics {
    int ascender = 0;    // pixels above the baseline
    int descender = 0;   // pixels below it, as a positive number
    int underlinePosition = -1;   // the underline's top from the baseline, below it negative
    int underlineThickness = 1;
    int lineHeight() const { return ascender + descender; }
};

// How much closer (negative) or further the right glyph is drawn after the left one.
struct KerningPair {
    std::size_t left = 0;    // indexes into GlyphFont::glyphs
    std::size_t right = 0;
    double pixels = 0;       // as designed, unhinted
};

struct GlyphFont {
    LineMetrics lines;            // of the first font
    std::vector<Glyph> glyphs;    // in code point order
    std::vector<KerningPair> kerning;   // pairs of one font's glyphs, none of 0, left then right in order
};
