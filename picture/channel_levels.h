// One 8-bit channel into a level of 1 to 8 bits, and a colour into a grey level. Widening a
// level back to 8 bits is widenChannel() in colour/rgb565.h, for any bit count. Pure
// arithmetic: which channels a format has and where they go is pixel_format.h's.
#pragma once

#include "colour/rgb565.h"

#include <cstdint>

// 0-255 to 0-(2^bits - 1): rounded to the nearest level, (levels * value + 127) / 255, which
// never meets a tie; or truncated to the top `bits`. For 5 and 6 bits, narrowChannel()'s levels.
constexpr std::uint32_t quantiseChannel(std::uint32_t value, int bits, WordRounding rounding)
{
    if (rounding == WordRounding::Truncate)
        return value >> (8 - bits);
    const std::uint32_t highest = (std::uint32_t{1} << bits) - 1;
    return (highest * value + 127) / 255;
}

// ITU-R BT.601 luma, 0.299 R + 0.587 G + 0.114 B, in 1/65536 and rounded, as Pillow's
// convert("L"): (255, 0, 0) -> 76, (0, 255, 0) -> 150, (0, 0, 255) -> 29.
constexpr std::uint32_t luminance(std::uint32_t red, std::uint32_t green, std::uint32_t blue)
{
    return (red * 19595 + green * 38470 + blue * 7471 + 0x8000) >> 16;
}

static_assert(quantiseChannel(255, 5, WordRounding::Nearest) == 31);
static_assert(luminance(255, 255, 255) == 255);
