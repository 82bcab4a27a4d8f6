#include "font/glyph_bits.h"

#include "picture/pixels/channel_levels.h"
#include "picture/pixels/row_encoder.h"

#include <cstdint>
#include <vector>

namespace {

// LVGL's alpha-only formats A1-A8 pack the first pixel in a byte's high bits.
const PixelFormat& alphaFormat(int bits)
{
    constexpr std::string_view Names[] = {"", "a1", "a2", "", "a4", "", "", "", "a8"};
    return *findPixelFormat(Names[bits]);
}

}  // namespace

std::uint32_t glyphLevel(std::uint8_t coverage, int bits)
{
    return quantiseChannel(coverage, bits, WordRounding::Truncate);
}

void appendGlyphBits(const Glyph& glyph, int bits, std::string& out)
{
    std::vector<std::uint32_t> levels(glyph.coverage.size());
    for (std::size_t k = 0; k < levels.size(); ++k)
        levels[k] = glyphLevel(glyph.coverage[k], bits);
    // All rows as one long row: the encoder pads only its end.
    encodeRows(alphaFormat(bits), levels, static_cast<std::uint32_t>(levels.size()), out);
}
