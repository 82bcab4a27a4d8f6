// A dump whose layout is unknown drawn in every format its size allows, side by side, each
// tile labelled with the format's name, so that a scrambled bitmap's real layout shows at a
// glance. Pure: the sheet is drawn in memory, the caller writes it.
#pragma once

#include "picture/pixels/pixel_format.h"

#include <cstdint>
#include <string_view>
#include <vector>

// The formats in which a `shape` picture takes exactly `bytes`, in the table's order.
std::vector<const PixelFormat*> formatsOfSize(PictureShape shape, std::uint64_t bytes);

struct SheetTile {
    const PixelFormat* format;
    std::uint32_t x, y;   // the picture's top left in the sheet; its label just above
};

struct ContactSheet {
    PictureShape shape;
    std::vector<std::uint8_t> rgba;   // shape.width * 4 bytes a row
    std::vector<SheetTile> tiles;
};

// `dump` read as a `shape` picture in each of `formats` (each taking all of `dump`'s bytes,
// as formatsOfSize() finds them), indexed ones shown as grey levels, on a grey ground.
ContactSheet drawContactSheet(std::string_view dump, PictureShape shape, const std::vector<const PixelFormat*>& formats);
