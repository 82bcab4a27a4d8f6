#include "picker/grid_geometry.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(GridGeometryTest, CellIndexAtTheEdgesOfTheGrid)
{
    constexpr int previous = 7;
    struct Case {
        int coordinate;
        int cell;
    };
    const Case cases[] = {
        {-1, previous},   // outside the client area: the old cell stays
        {0, 1},
        {12, 1},          // a gap pixel belongs to the swatch before it
        {13, 2},
        {246, 19},        // the last pixel column of the grid
        {649, 50},
        {650, 50},        // the strip below the grid still counts as the last row
        {663, 50},
        {664, previous},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("coordinate " + std::to_string(c.coordinate));
        EXPECT_EQ(cellIndex(c.coordinate, previous), c.cell);
    }
}

TEST(GridGeometryTest, CellIndexInsideTheGridIsCoordinateOverThirteenPlusOne)
{
    for (int v = 0; v <= 649; ++v)
        ASSERT_EQ(cellIndex(v, 0), v / 13 + 1) << "coordinate " << v;
}

TEST(GridGeometryTest, HoldSquareIsTheSevenBySevenAroundTheMarker)
{
    constexpr int markerX = 6;
    constexpr int markerY = 643;
    for (int dy = -5; dy <= 5; ++dy)
        for (int dx = -5; dx <= 5; ++dx) {
            const bool expected = dx >= -3 && dx <= 3 && dy >= -3 && dy <= 3;
            EXPECT_EQ(inHoldSquare(markerX + dx, markerY + dy, markerX, markerY), expected)
                << "dx " << dx << ", dy " << dy;
        }
}

TEST(GridGeometryTest, PaletteExtentAndSwatchCentres)
{
    EXPECT_TRUE(insidePalette(0, 0));
    EXPECT_TRUE(insidePalette(246, 649));
    EXPECT_FALSE(insidePalette(247, 0));
    EXPECT_FALSE(insidePalette(0, 650));
    EXPECT_FALSE(insidePalette(-1, -1));

    EXPECT_EQ(swatchCentre(1), 6);
    EXPECT_EQ(swatchCentre(19), 240);
    EXPECT_EQ(swatchCentre(50), 643);
}

}  // namespace
