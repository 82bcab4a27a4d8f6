// The palettes an indexed picture may take besides one chosen from it: a palette file of one
// colour a line, and a PNG's own palette kept in its order. Pure.
#pragma once

#include "colour/color24.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

struct PaletteReading {
    std::vector<Color24> colours;
    std::size_t problemLine = 0;   // 1-based; 0 when the whole text was read
    std::string problem;           // why, as the end of a sentence
};

// One colour a line in any form quorvel-convert reads (colour_input.h), in order; blank lines
// and comment lines ("// ...", "/* ... */", "#" alone or followed by a blank) skipped. The
// first line that holds no colour, or a colour past `maxColours`, stops the reading.
PaletteReading readPaletteText(std::string_view text, std::uint32_t maxColours);

// A PNG's own palette when an index of `indexBits` reaches all of it, as it is and in its
// order (its indices then stand as they are); nothing when it is larger or empty.
std::optional<std::vector<Color24>> ownPaletteIfItFits(std::span<const Color24> ownPalette, int indexBits);
