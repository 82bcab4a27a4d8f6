// The palette image and the marker as plain pixels in the picker's state, no platform.
#include "palette/palette.h"
#include "picker/pick.h"
#include "picker/swatch_grid.h"

#include <gtest/gtest.h>

namespace {

// Returned by value, so each test marks its own image and none sees another's marker.
PickerState builtPicker()
{
    PickerState picker;
    buildPaletteImage(picker);
    return picker;
}

TEST(SwatchGrid, EdgePixelsOfThePaletteImage)
{
    const PickerState picker = builtPicker();
    struct Case {
        int x, y;
        Color24 color;
        const char* what;
    };
    // Swatches are 12 pixels wide and high with a one-pixel gap after each, so they repeat every
    // 13: column 9 starts at 9 * 13 = 117 and has its centre at 117 + 6 = 123.
    const Case cases[] = {
        {0, 0, 26, "row 0, column 0 is (26, 0, 0)"},
        {11, 11, 26, "last pixel of the first swatch"},
        {12, 0, 0, "vertical gap"},
        {0, 12, 0, "horizontal gap"},
        {123, 6, makeColor24(255, 0, 0), "centre of row 0, column 9"},
        {240, 643, makeColor24(255, 255, 255), "centre of row 49, column 18"},
        {6, 643, 0, "row 49, column 0 is black"},
        {123, 643, makeColor24(125, 125, 125), "row 49, column 9 is grey"},
        {246, 649, 0, "bottom-right pixel is a gap"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(readPixel(picker.paletteImage, c.x, c.y), c.color);
    }
    // The backup block has its size straight after the build, before any pick.
    EXPECT_EQ(picker.markerBackup.width, 10);
    EXPECT_EQ(picker.markerBackup.height, 10);
}

TEST(SwatchGrid, EverySwatchPixelHoldsItsEntryAndEveryGapPixelIsBlack)
{
    const PickerState picker = builtPicker();
    const Raster& image = picker.paletteImage;
    // 19 columns and 50 rows of 13 pixels. ASSERT stops here on a wrong size, since the loops
    // below would otherwise ask paletteColor for cells outside the grid.
    ASSERT_EQ(image.width, 247);
    ASSERT_EQ(image.height, 650);
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x) {
            const bool gap = x % 13 == 12 || y % 13 == 12;
            const Color24 expected = gap ? 0 : paletteColor(y / 13, x / 13);
            ASSERT_EQ(readPixel(image, x, y), expected) << "pixel " << x << "," << y;
        }
}

TEST(SwatchGrid, MarkerIsABlackRingAroundAWhiteDiscAndGoesAwayWhole)
{
    PickerState picker = builtPicker();
    // A copy, not a reference: marking draws into picker.paletteImage itself.
    const Raster clean = picker.paletteImage;
    // Cells count from 1 here, while paletteColor counts from 0: column 10 is index 9.
    picker.cellColumn = 10;   // pure red, centre (123, 6)
    picker.cellRow = 1;
    markPointedSwatch(picker);
    EXPECT_EQ(picker.clickedColor, makeColor24(255, 0, 0));
    // B black, W white, '.' keeps the swatch colour; one ring of untouched pixels around.
    const char* const expected[] = {
        ".........", "...BBB...", "..BWWWB..", ".BWWWWWB.", ".BWWWWWB.",
        ".BWWWWWB.", "..BWWWB..", "...BBB...", ".........",
    };
    for (int dy = -4; dy <= 4; ++dy)
        for (int dx = -4; dx <= 4; ++dx) {
            // Offsets -4..4 become indices 0..8: dx -1, dy -3 reads expected[1][3], a 'B'.
            const char cell = expected[dy + 4][dx + 4];
            const Color24 color = cell == 'B' ? 0x000000 : cell == 'W' ? 0xFFFFFF : makeColor24(255, 0, 0);
            EXPECT_EQ(readPixel(picker.paletteImage, 123 + dx, 6 + dy), color) << "dx " << dx << ", dy " << dy;
        }

    picker.cellColumn = 1;    // the next pick puts the block under the old marker back
    markPointedSwatch(picker);
    // The second round shows that the block saved on a repeated pick holds no marker remains.
    picker.cellColumn = 10;
    markPointedSwatch(picker);
    picker.cellColumn = 1;
    markPointedSwatch(picker);
    const Raster& now = picker.paletteImage;
    // Covers the old marker at x 120 to 126 but stays clear of the current one around (6, 6),
    // which rightly differs from the clean image.
    for (int y = 0; y < 13; ++y)
        for (int x = 100; x < 140; ++x)
            ASSERT_EQ(readPixel(now, x, y), readPixel(clean, x, y)) << "pixel " << x << "," << y;
}

}  // namespace
