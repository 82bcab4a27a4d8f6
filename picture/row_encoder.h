// Pixel values into the bytes a display takes, by the format's description: whole-byte
// pixels in its byte order, 1, 2 and 4-bit pixels in its pixel order, 12-bit pixels two in
// three bytes, rows padded to whole bytes, or pages of 8 rows. Pure; it makes no value: a
// pixel's value comes already quantised and placed (channel_levels.h, pixel_format.h).
#pragma once

#include "picture/pixel_format.h"

#include <cstdint>
#include <span>
#include <string>

// Appends the bytes of the rows in `values` (row after row, `width` values each, so its size
// a multiple of `width`): strideBytes() for each row, or for each page of 8 rows, the last
// page padded with rows of 0. In pages, each call's first row starts a new page, so a caller
// hands them over 8 rows at a time. Bits above the format's in a value are left out.
// Throws std::invalid_argument for a descriptor of a size none of ours has (not 1, 2, 4, 8,
// 12, 16, 24 or 32 bits a pixel).
void encodeRows(const PixelFormat& format, std::span<const std::uint32_t> values, std::uint32_t width, std::string& out);
