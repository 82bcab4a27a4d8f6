// The fixed table of 950 swatch colours (50 rows of 19) and the grid's geometry.
// Pure: standard headers only.
#pragma once

#include "colour/color24.h"

#include <array>
#include <cstdint>

inline constexpr int PaletteRows = 50;
inline constexpr int PaletteColumns = 19;
inline constexpr int SwatchSize = 12;
inline constexpr int SwatchPitch = SwatchSize + 1;
inline constexpr int PaletteImageWidth = PaletteColumns * SwatchPitch;   // 247
inline constexpr int PaletteImageHeight = PaletteRows * SwatchPitch;     // 650

// Byte triples red, green, blue, row after row: entry (row, column) starts at 3 * (19 * row + column).
extern const std::array<std::uint8_t, 3 * PaletteRows * PaletteColumns> PaletteTable;

Color24 paletteColor(int row, int column);
