// An exact 8-bit-per-channel RGB image in memory and the drawing it supports.
// Pure: no toolkit, no server; reads give back exactly what was drawn.
#pragma once

#include "colour/color24.h"

#include <cstdint>
#include <vector>

struct Raster {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgb;   // 3 bytes a pixel, row after row
    // Moves with every drawing call and is never shared by two rasters, so a copy of
    // the pixels kept elsewhere can tell whether it is stale.
    std::uint64_t revision = 0;
};

Raster makeRaster(int width, int height);   // every pixel black; negative sizes give 0
void fillBox(Raster& raster, int x, int y, int width, int height, Color24 color);   // clipped
// Filled disc of radius 2 or 3: rows of 3,5,5,5,3 or 3,5,7,7,7,5,3 pixels around the centre.
void fillDisc(Raster& raster, int centreX, int centreY, int radius, Color24 color);
Color24 readPixel(const Raster& raster, int x, int y);   // black outside the raster
void drawRaster(Raster& target, const Raster& source, int x, int y);   // clipped
// The block with top-left (x, y), clipped to the source; parts outside stay black.
Raster grabBlock(const Raster& source, int x, int y, int width, int height);
