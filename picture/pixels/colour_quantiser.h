// A palette of at most N colours chosen from a whole picture by libimagequant (pngquant's
// library): the same picture always gives the same palette. Not pure: it links the library.
#pragma once

#include "colour/color24.h"
#include "picture/decode/picture_rows.h"

#include <cstdint>
#include <span>
#include <vector>

// `rgba` is the whole picture, row after row, held by the caller under its memory budget and
// read in place, or for a picture of more than 2^19 pixels a sample of it (one pixel of
// each k-by-k cell, the same for the same shape); its pixels already
// composited over the background, so alpha is left out of the colours chosen. 2 to 256
// colours (libimagequant's range); it may choose fewer when the picture holds fewer.
// Throws std::invalid_argument for a buffer of another size than the shape's or a count out
// of range, std::runtime_error when the library refuses the picture.
std::vector<Color24> choosePalette(std::span<const std::uint8_t> rgba, PictureShape shape, std::uint32_t maxColours);
