// The fixed colours of panels with a palette of their own: black and white, 4 and 16 greys,
// the three-colour e-papers written as two 1-bit planes, 7-colour ACeP and Spectra 6. Each
// colour with the code its driver takes, and the colour it is dithered towards. Pure data.
#pragma once

#include "colour/color24.h"

#include <cstdint>
#include <span>
#include <string_view>

struct PanelColour {
    Color24 shown;        // what the panel shows, as its driver's own preview or palette has it
    std::uint32_t code;   // the value the driver takes for it
};

struct PanelPalette {
    std::string_view name;
    std::span<const PanelColour> colours;
    std::uint8_t codeBits;   // bits of one code as the driver packs it
    bool twoPlanes;          // each code's bit 0 in a black plane, bit 1 in a colour plane
};

// The palettes, in a fixed order: "mono", "grey4", "grey16", "bwr", "bwy", "acep7", "spectra6".
std::span<const PanelPalette> panelPalettes();

// The palette called `name`, or null.
const PanelPalette* findPanelPalette(std::string_view name);

// A two-plane code's bit in one plane (0 black, 1 colour). As GxEPD2's GxEPD2_3C.h draws a
// pixel into its buffers (then written with writeImage(black, colour, ...)): a set bit is
// no ink in that plane, so white is 1 in both, black 0 in the black plane, red or yellow 0
// in the colour plane.
constexpr std::uint32_t planeBit(std::uint32_t code, int plane)
{
    return code >> plane & 1;
}
