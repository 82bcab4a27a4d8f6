/*
 * Draws text from a table of small bitmaps straight into a caller's RGBA buffer. drawLabel() looks
 * each character up through glyphOf(), sets the pixels its bits mark and steps right by one
 * advance. labelWidth() uses the same advance, so the two must change together for a measured
 * label to fit.
 */
#include "picture/output/label_font.h"

#include <array>
#include <cstddef>

namespace {

struct Glyph {
    char character;
    std::array<std::uint8_t, GlyphHeight> rows;   // bit 4 the leftmost column
};

// Searched from the start by character, so the order is free. Entries must be capitals, digits or
// signs: glyphOf() folds lower case before it looks, and a lower-case entry would never be found.
constexpr Glyph Glyphs[] = {
    {'A', {0b01110, 0b10001, 0b10001, 0b11111, 0b10001, 0b10001, 0b10001}},
    {'B', {0b11110, 0b10001, 0b10001, 0b11110, 0b10001, 0b10001, 0b11110}},
    {'E', {0b11111, 0b10000, 0b10000, 0b11110, 0b10000, 0b10000, 0b11111}},
    {'G', {0b01110, 0b10001, 0b10000, 0b10111, 0b10001, 0b10001, 0b01111}},
    {'H', {0b10001, 0b10001, 0b10001, 0b11111, 0b10001, 0b10001, 0b10001}},
    {'I', {0b01110, 0b00100, 0b00100, 0b00100, 0b00100, 0b00100, 0b01110}},
    {'L', {0b10000, 0b10000, 0b10000, 0b10000, 0b10000, 0b10000, 0b11111}},
    {'M', {0b10001, 0b11011, 0b10101, 0b10101, 0b10001, 0b10001, 0b10001}},
    {'N', {0b10001, 0b10001, 0b11001, 0b10101, 0b10011, 0b10001, 0b10001}},
    {'O', {0b01110, 0b10001, 0b10001, 0b10001, 0b10001, 0b10001, 0b01110}},
    {'P', {0b11110, 0b10001, 0b10001, 0b11110, 0b10000, 0b10000, 0b10000}},
    {'R', {0b11110, 0b10001, 0b10001, 0b11110, 0b10100, 0b10010, 0b10001}},
    {'S', {0b01111, 0b10000, 0b10000, 0b01110, 0b00001, 0b00001, 0b11110}},
    {'V', {0b10001, 0b10001, 0b10001, 0b10001, 0b10001, 0b01010, 0b00100}},
    {'X', {0b10001, 0b10001, 0b01010, 0b00100, 0b01010, 0b10001, 0b10001}},
    {'Y', {0b10001, 0b10001, 0b01010, 0b00100, 0b00100, 0b00100, 0b00100}},
    {'0', {0b01110, 0b10001, 0b10011, 0b10101, 0b11001, 0b10001, 0b01110}},
    {'1', {0b00100, 0b01100, 0b00100, 0b00100, 0b00100, 0b00100, 0b01110}},
    {'2', {0b01110, 0b10001, 0b00001, 0b00010, 0b00100, 0b01000, 0b11111}},
    {'3', {0b11111, 0b00010, 0b00100, 0b00010, 0b00001, 0b10001, 0b01110}},
    {'4', {0b00010, 0b00110, 0b01010, 0b10010, 0b11111, 0b00010, 0b00010}},
    {'5', {0b11111, 0b10000, 0b11110, 0b00001, 0b00001, 0b10001, 0b01110}},
    {'6', {0b00110, 0b01000, 0b10000, 0b11110, 0b10001, 0b10001, 0b01110}},
    {'7', {0b11111, 0b00001, 0b00010, 0b00100, 0b01000, 0b01000, 0b01000}},
    {'8', {0b01110, 0b10001, 0b10001, 0b01110, 0b10001, 0b10001, 0b01110}},
    {'9', {0b01110, 0b10001, 0b10001, 0b01111, 0b00001, 0b00010, 0b01100}},
    {'-', {0b00000, 0b00000, 0b00000, 0b11111, 0b00000, 0b00000, 0b00000}},
};

// Kept out of Glyphs, so its character is never compared; it is what a failed search returns.
constexpr Glyph Missing = {'?', {0b11111, 0b11111, 0b11111, 0b11111, 0b11111, 0b11111, 0b11111}};

const Glyph& glyphOf(char character)
{
    // Only ASCII letters are folded, 'g' to 'G', without regard to the locale.
    if (character >= 'a' && character <= 'z')
        character = static_cast<char>(character - 'a' + 'A');
    for (const Glyph& glyph : Glyphs)
        if (glyph.character == character)
            return glyph;
    return Missing;
}

}  // namespace

std::uint32_t labelWidth(std::string_view text)
{
    // Six characters take 6 * 6 - 1 = 35 pixels. Empty text is handled apart, since 0 - 1 would
    // wrap to a huge unsigned width.
    return text.empty() ? 0 : static_cast<std::uint32_t>(text.size()) * GlyphAdvance - 1;
}

void drawLabel(std::string_view text, std::uint32_t x, std::uint32_t y, std::uint8_t grey, std::uint8_t* rgba,
               std::size_t stride)
{
    for (const char character : text) {
        const Glyph& glyph = glyphOf(character);
        for (std::uint32_t row = 0; row < GlyphHeight; ++row)
            for (std::uint32_t column = 0; column < GlyphWidth; ++column) {
                // Column 0 reads bit 4 and column 4 reads bit 0: the top row of 'A', 0b01110, sets
                // columns 1 to 3. A clear bit leaves the pixel as it was, so the background shows
                // through around the strokes.
                if ((glyph.rows[row] >> (GlyphWidth - 1 - column) & 1) == 0)
                    continue;
                std::uint8_t* pixel = rgba + (y + row) * stride + std::size_t{x + column} * 4;
                pixel[0] = pixel[1] = pixel[2] = grey;
                pixel[3] = 255;
            }
        // x is this function's own copy, used as the pen position; the caller's value stays as it
        // was.
        x += GlyphAdvance;
    }
}
