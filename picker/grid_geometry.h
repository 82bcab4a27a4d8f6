// Where the pointer lies relative to the swatch grid and the pick marker.
// Pure arithmetic over client coordinates; no state of its own.
#pragma once

#include "palette/palette.h"

// 1-based cell along one axis for a pointer coordinate, or `previous` where none matches:
// 0..649 -> v / 13 + 1, 650..663 -> 50, -1 and 664.. -> previous.
constexpr int cellIndex(int coordinate, int previous)
{
    int cell = previous;
    for (int i = 1; i <= PaletteRows; ++i)
        if (SwatchPitch * i - 14 < coordinate && coordinate < SwatchPitch * i + 14)
            cell = i;
    return cell;
}

constexpr bool insidePalette(int x, int y)
{
    return x >= 0 && x < PaletteImageWidth && y >= 0 && y < PaletteImageHeight;
}

// Pixels from the marker's centre to its rim: the marker fits a 7 x 7 square.
inline constexpr int MarkerReach = 3;

// The 7 x 7 square that bounds the marker centred at (markerX, markerY).
constexpr bool inHoldSquare(int x, int y, int markerX, int markerY)
{
    return markerX - MarkerReach <= x && x <= markerX + MarkerReach && markerY - MarkerReach <= y &&
           y <= markerY + MarkerReach;
}

// Centre pixel of the swatch in 1-based cell (column, row): (13 * column - 7, 13 * row - 7).
constexpr int swatchCentre(int cell) { return SwatchPitch * cell - 7; }
