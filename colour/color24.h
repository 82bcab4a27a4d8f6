// A colour as the drawing layer stores it: red in bits 0-7, green in 8-15,
// blue in 16-23, the top byte unused. Texts always show red first regardless.
#pragma once

#include <cstdint>

using Color24 = std::uint32_t;

constexpr Color24 makeColor24(int red, int green, int blue)
{
    return static_cast<Color24>(red) | static_cast<Color24>(green) << 8 | static_cast<Color24>(blue) << 16;
}

constexpr int redOf(Color24 color) { return color & 0xFF; }
constexpr int greenOf(Color24 color) { return color >> 8 & 0xFF; }
constexpr int blueOf(Color24 color) { return color >> 16 & 0xFF; }
