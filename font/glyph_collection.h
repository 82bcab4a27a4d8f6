// The glyphs of a set of characters from several fonts merged in order: the first font that
// has a character gives it (icons from a symbol font beside a text font's letters), and the
// characters no font has are listed for the report. All glyphs together are bounded in size.
#pragma once

#include "font/font_face.h"
#include "font/glyph.h"

#include <cstddef>
#include <string>
#include <vector>

struct NamedFace {
    std::string name;   // for messages: the font's file
    FontFace* face = nullptr;
};

struct GlyphCollection {
    GlyphFont font;
    std::vector<char32_t> missing;   // in no font
    std::string problem;             // "" or why no font could be made
};

// Kerning is looked up pair by pair: at most this many glyphs may ask for it.
inline constexpr std::size_t MostKernedGlyphs = 2048;

// The line measures are the first font's; all bitmaps together are held to `mostBytes`.
// With `kerning`, the pairs of glyphs of one font that it kerns.
GlyphCollection collectGlyphs(const std::vector<NamedFace>& faces, const std::vector<char32_t>& codes,
                              std::size_t mostBytes = MostCoverageBytes, bool kerning = false);
