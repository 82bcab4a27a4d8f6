// The panels' codes and colours against their drivers' own sources: GxEPD2's GxEPD2_7C.h
// color7() for 7-colour ACeP, Waveshare's epd7in3e.h for Spectra 6 and its epd5in65f.py /
// epd7in3e.py palettes for the colours, GxEPD2_3C.h drawPixel() for the two planes.
#include "picture/pixels/panel_palettes.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct CodeCase {
    const char* palette;
    Color24 shown;
    std::uint32_t code;
};

// Finds a colour by exact match and gives the first entry's code. A missing colour has to be
// nullopt rather than 0, because 0 is a real code, black's on several panels.
std::optional<std::uint32_t> codeOf(const PanelPalette& palette, Color24 shown)
{
    for (const PanelColour& colour : palette.colours)
        if (colour.shown == shown)
            return colour.code;
    return std::nullopt;
}

TEST(PanelPalettes, CodesAreTheDriversOwn)
{
    // A code is not a position in the palette, nor shared between panels: green is 2 on acep7 but
    // 6 on spectra6, whose six colours skip code 4. The grey levels are evenly spaced, so grey4's
    // code 1 shows 255 / 3 = 0x55 and grey16's code 8 shows 8 * 17 = 0x88.
    const CodeCase cases[] = {
        {"acep7", makeColor24(0, 0, 0), 0},         {"acep7", makeColor24(255, 255, 255), 1},
        {"acep7", makeColor24(0, 255, 0), 2},       {"acep7", makeColor24(0, 0, 255), 3},
        {"acep7", makeColor24(255, 0, 0), 4},       {"acep7", makeColor24(255, 255, 0), 5},
        {"acep7", makeColor24(255, 128, 0), 6},     {"spectra6", makeColor24(0, 0, 0), 0},
        {"spectra6", makeColor24(255, 255, 255), 1}, {"spectra6", makeColor24(255, 255, 0), 2},
        {"spectra6", makeColor24(255, 0, 0), 3},    {"spectra6", makeColor24(0, 0, 255), 5},
        {"spectra6", makeColor24(0, 255, 0), 6},    {"grey4", makeColor24(0x55, 0x55, 0x55), 1},
        {"grey16", makeColor24(0x88, 0x88, 0x88), 8}, {"mono", makeColor24(255, 255, 255), 1},
    };
    for (const CodeCase& row : cases) {
        SCOPED_TRACE(std::string(row.palette) + " " + std::to_string(row.shown));
        const PanelPalette* palette = findPanelPalette(row.palette);
        ASSERT_NE(palette, nullptr);
        // An empty optional equals no number, so a colour missing from the palette fails here as a
        // wrong code would.
        EXPECT_EQ(codeOf(*palette, row.shown), row.code);
    }
}

TEST(PanelPalettes, EveryPaletteHoldsAsManyColoursAsItsCodesReach)
{
    // The loop must bind by reference, since the lookup is compared by address: it has to return
    // the table's own entry, and a second palette with the same name would fail.
    for (const PanelPalette& palette : panelPalettes()) {
        SCOPED_TRACE(std::string(palette.name));
        EXPECT_EQ(findPanelPalette(palette.name), &palette);
        // Codes must fit the bits written for a pixel: codeBits of them, or two for a two-plane
        // panel, one for each plane. Spectra6's highest code, 6, thus needs at least 3 bits.
        for (const PanelColour& colour : palette.colours)
            EXPECT_LT(colour.code, std::uint32_t{1} << (palette.twoPlanes ? 2 : palette.codeBits));
    }
    EXPECT_EQ(findPanelPalette("acep7")->colours.size(), 7u);
    EXPECT_EQ(findPanelPalette("spectra6")->colours.size(), 6u);
    EXPECT_EQ(findPanelPalette("grey16")->colours.size(), 16u);
    EXPECT_EQ(findPanelPalette("acep"), nullptr);
}

// GxEPD2_3C.h: white sets the pixel's bit in both buffers, black clears it in the black one,
// red clears it in the colour one.
TEST(PanelPalettes, ThreeColourPlanesClearTheInksBit)
{
    struct PlaneCase {
        const char* palette;
        Color24 shown;
        std::uint32_t blackBit;
        std::uint32_t colourBit;
    };
    // Plane 0 is the black one and plane 1 the colour one. A cleared bit means ink, so red on bwr
    // is 1, 0, and yellow on bwy has the same pair.
    const PlaneCase cases[] = {
        {"bwr", makeColor24(255, 255, 255), 1, 1}, {"bwr", makeColor24(0, 0, 0), 0, 1},
        {"bwr", makeColor24(255, 0, 0), 1, 0},     {"bwy", makeColor24(255, 255, 0), 1, 0},
        {"bwy", makeColor24(0, 0, 0), 0, 1},
    };
    for (const PlaneCase& row : cases) {
        SCOPED_TRACE(std::string(row.palette) + " " + std::to_string(row.shown));
        const PanelPalette& palette = *findPanelPalette(row.palette);
        EXPECT_TRUE(palette.twoPlanes);
        const std::optional<std::uint32_t> code = codeOf(palette, row.shown);
        // Stops the test before the code is dereferenced below.
        ASSERT_TRUE(code);
        EXPECT_EQ(planeBit(*code, 0), row.blackBit);
        EXPECT_EQ(planeBit(*code, 1), row.colourBit);
    }
}

}  // namespace
