// The way back from a display's bytes: packed rows or pages of any format in the table into
// pixel values (the inverse of row_encoder.h), and values into the colours the panel shows.
// Pure; it reads the format's description and nothing else.
#pragma once

#include "colour/color24.h"
#include "picture/pixels/panel_palettes.h"
#include "picture/pixels/pixel_format.h"

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

// The values of the first `rows` rows held in `bytes` (at least strideBytes() times
// strideCount(rows) of them), `width` a row, appended to `values`. Throws
// std::invalid_argument for a size of pixel no format has, as encodeRows() does.
void decodeRows(const PixelFormat& format, std::string_view bytes, std::uint32_t width, std::uint32_t rows,
                std::vector<std::uint32_t>& values);

// How values become colours beyond what the format itself says.
struct PanelColours {
    // The colour of each index of an indexed format; with none, or for an index past its end,
    // the index is shown as a grey level, so an unknown dump can still be looked at.
    std::span<const Color24> palette;
    bool blueFirst = false;   // red and blue trade places (--bgr)
};

// Each value as four RGBA bytes at `rgba`: each channel widened by repeating its bits (a
// 5-bit 0b10110 is 0b10110101), so that the lowest level is 0 and the highest 255; grey on
// all three; a 1-bit grey 1 lit (white), 0 dark; alpha from the format, else opaque. An
// alpha-only format shows black ink with its alpha, as LVGL draws it uncoloured.
void showValues(const PixelFormat& format, std::span<const std::uint32_t> values, const PanelColours& colours,
                std::uint8_t* rgba);

// A panel palette's shown colours by code (codes it does not use are black), for showValues().
std::vector<Color24> coloursByCode(std::span<const PanelColour> colours, int codeBits);
