// The application icon: a miniature of the swatch grid, hue rows from top to bottom and
// shades from dark to light, on a black plate with rounded corners; the largest size also
// carries the pick marker. Pure: draws RGBA pixels only; handing them over is elsewhere.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

inline constexpr std::array<int, 4> AppIconSizes = {16, 32, 48, 256};

struct IconImage {
    int size = 0;
    std::vector<std::uint8_t> rgba;   // 4 bytes a pixel (straight alpha), row after row
};

// `size` is one of AppIconSizes; any other size gives an empty image.
IconImage drawAppIcon(int size);

// Every size of AppIconSizes, smallest first.
std::vector<IconImage> drawAppIcons();
