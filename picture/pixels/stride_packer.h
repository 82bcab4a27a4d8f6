// Converted rows gathered into a format's strides: a row format packs each row as it comes,
// a page format 8 rows at a time, so that no more than one page of values is held. The last
// page of a picture, or of an animation's frame, is padded with rows of 0. Pure.
#pragma once

#include "picture/pixels/pixel_format.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

class StridePacker {
public:
    StridePacker(const PixelFormat& format, std::uint32_t width, bool keepAlpha);

    // Where the next row's `width` values go, and its alpha bytes (null without alpha).
    std::uint32_t* nextValues();
    std::uint8_t* nextAlpha();

    // After each row: whether it completed a stride, now in packed() and alpha().
    bool rowDone();
    // At a picture's or frame's end: whether a page was left part full, now packed.
    bool finish();

    std::string_view packed() const { return bytes; }
    // The alpha bytes of the stride's rows, `width` a row (only the rows the picture has).
    std::span<const std::uint8_t> alpha() const { return std::span(alphaRows).first(alphaInStride); }

private:
    void pack();

    PixelFormat format;
    std::uint32_t width;
    std::uint32_t rowsPerStride;
    std::uint32_t rowsIn = 0;
    std::vector<std::uint32_t> values;
    std::vector<std::uint8_t> alphaRows;
    std::size_t alphaInStride = 0;
    std::string bytes;
};
