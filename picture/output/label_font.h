// A 5x7 bitmap font for the names of the pixel formats (capitals, digits and '-'), drawn
// into RGBA pictures, so that a contact sheet labels its tiles without a font library.
#pragma once

#include <cstdint>
#include <string_view>

inline constexpr std::uint32_t GlyphWidth = 5;
inline constexpr std::uint32_t GlyphHeight = 7;
inline constexpr std::uint32_t GlyphAdvance = GlyphWidth + 1;

// Pixels `text` takes across: GlyphAdvance a character, less the last one's gap.
std::uint32_t labelWidth(std::string_view text);

// Draws `text` (lower case shown as capitals; a character the font lacks as a filled box)
// with its top left at (x, y) into `rgba`, `stride` bytes a row, in opaque `grey`. The
// caller leaves room: labelWidth(text) by GlyphHeight.
void drawLabel(std::string_view text, std::uint32_t x, std::uint32_t y, std::uint8_t grey, std::uint8_t* rgba,
               std::size_t stride);
