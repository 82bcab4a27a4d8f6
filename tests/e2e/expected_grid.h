// What the picker's grid must show, worked out apart from the program's drawing: the
// palette table's colours between black gap lines, and the pick marker as a hand-drawn
// pattern. Expectations only; reading the screen lives in screen.h.
#pragma once

#include "screen.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>

// The marker by offset from its centre, rows top to bottom: B black, W white, . the swatch.
inline constexpr std::array<std::string_view, 7> MarkerPattern = {
    "..BBB..",
    ".BWWWB.",
    "BWWWWWB",
    "BWWWWWB",
    "BWWWWWB",
    ".BWWWB.",
    "..BBB..",
};

// The grid lies at the client area's top-left corner, so its points are client points.
// The grid's pixel at (x, y): the palette entry's colour, black on a gap line, or the
// marker's own where a marker centred at `marker` covers it.
Rgb expectedGridPixel(int x, int y, std::optional<ClientPoint> marker = std::nullopt);

// The pixels of `grid` (a block read at the grid's top-left corner) that differ from the
// expectation, the first few described; empty when it shows the grid exactly.
std::string gridDifferences(const ScreenBlock& grid, std::optional<ClientPoint> marker);
