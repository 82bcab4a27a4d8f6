// The colour names of CSS ("rebeccapurple" is 0x663399) as one sorted table, for the colour
// reader to look a name up in. Data only.
#pragma once

#include <array>
#include <string_view>

struct CssColourName {
    std::string_view name;   // lower case
    unsigned rgb;            // 0xRRGGBB
};

// Sorted by name, so that a name can be found by binary search.
extern const std::array<CssColourName, 148> CssColourNames;
