// One font file read through FreeType (TrueType, OpenType, BDF, PCF and the others it
// reads) at the size the user asked, its glyphs rendered one at a time into coverage
// bitmaps. It decides nothing about which font gives a character: see glyph_collection.h.
#pragma once

#include "font/glyph.h"

#include <cstddef>
#include <memory>
#include <string>

// Sizes past this are no display's: refused before FreeType allocates for them.
inline constexpr int MostPixels = 1024;
// Coverage bytes of all glyphs together: far past any display font at any size we take.
inline constexpr std::size_t MostCoverageBytes = std::size_t{256} << 20;

struct RenderChoices {
    int pixels = 0;           // the line height (ascender to descender), or the em
    bool emSize = false;
    bool hinting = true;
    bool monochrome = false;  // rendered for 1 bit a pixel: coverage 0 or 255
};

class FontFace {
public:
    FontFace();
    ~FontFace();
    FontFace(const FontFace&) = delete;
    FontFace& operator=(const FontFace&) = delete;

    // Reads the font in `bytes` (kept by the face) and sets its size; "" or why not.
    std::string open(std::string bytes, const RenderChoices& choices);
    bool hasCharacter(char32_t code) const;
    // The font's kerning from `left` to `right` in pixels as designed, 0 without a kern table.
    double kerning(char32_t left, char32_t right) const;
    LineMetrics lines() const;
    // Renders `code` into `glyph`, refusing a bitmap of more than `mostBytes` (what is left of
    // all glyphs' MostCoverageBytes); "" or why not.
    std::string render(char32_t code, std::size_t mostBytes, Glyph& glyph);

private:
    struct State;
    std::unique_ptr<State> state;
    RenderChoices choices;
};

// Font files past this are refused unread: no display font comes near.
inline constexpr std::size_t MostFontFileBytes = std::size_t{64} << 20;
