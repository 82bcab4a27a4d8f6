/*
 * Clicks on the palette image and checks what a pick leaves behind: the marker's place, the colour
 * taken, the clipboard, the labels and the image itself. expectPaletteImage rebuilds the whole
 * image from the colour table and the marker's shape, so remains of an earlier marker show up as
 * wrong pixels. Each test's clicks build on one another, because a later pick works on an image
 * the earlier one has marked. Swatches count from 1 in swatchCentre and expectPaletteImage, but
 * from 0 in paletteColor.
 */
#include "control_numbers.h"
#include "picker/grid_geometry.h"
#include "palette/palette.h"
#include "program_fixture.h"

namespace {

using Pick = ProgramTest;

constexpr Color24 Black = makeColor24(0, 0, 0);
constexpr Color24 White = makeColor24(255, 255, 255);

// The marker by offset from its centre: B black, W white, '.' the swatch's own colour.
constexpr const char* MarkerRows[7] = {
    "..BBB..", ".BWWWB.", "BWWWWWB", "BWWWWWB", "BWWWWWB", ".BWWWB.", "..BBB..",
};

// Every pixel of the palette image is what the table draws, except a marker at
// the given swatch (1-based cell), if any.
void expectPaletteImage(const Raster& image, int markedColumn, int markedRow)
{
    const int centreX = swatchCentre(markedColumn);
    const int centreY = swatchCentre(markedRow);
    int wrong = 0;
    for (int y = 0; y < PaletteImageHeight; ++y)
        for (int x = 0; x < PaletteImageWidth; ++x) {
            // Each swatch is followed by a one-pixel black line on its right and below, which is
            // where the remainder equals the swatch's size.
            const bool gap = x % SwatchPitch == SwatchSize || y % SwatchPitch == SwatchSize;
            Color24 expected = gap ? Black : paletteColor(y / SwatchPitch, x / SwatchPitch);
            const int dx = x - centreX, dy = y - centreY;
            // A column of 0 means no marker, and the centres computed above then go unused.
            if (markedColumn > 0 && dx >= -3 && dx <= 3 && dy >= -3 && dy <= 3) {
                const char mark = MarkerRows[dy + 3][dx + 3];
                expected = mark == 'B' ? Black : mark == 'W' ? White : expected;
            }
            // Every mismatch is counted, but only the first five are reported, so a wholly wrong
            // image does not flood the log.
            if (readPixel(image, x, y) != expected && ++wrong <= 5)
                ADD_FAILURE() << "pixel " << x << "," << y;
        }
    EXPECT_EQ(wrong, 0);
}

TEST_F(Pick, FirstPickMarksTheSwatchAndCopiesItsColour)
{
    // Swatches repeat every 13 pixels, so 30 falls in index 2, with its centre at 2 * 13 + 6 = 32.
    // Column 2 takes three tenths of FF4000: 76.5 rounds up to 77 and 19.2 down to 19, or 4D1300
    // in hex.
    clickAt(30, 30);                    // row 2, column 2: base FF4000 darkened
    EXPECT_EQ(state.picker.markerX, 32);
    EXPECT_EQ(state.picker.markerY, 32);
    EXPECT_EQ(state.picker.clickedColor, paletteColor(2, 2));
    expectPaletteImage(state.picker.paletteImage, 3, 3);
    EXPECT_EQ(headless::clipboard(), "77,19,0");
    EXPECT_EQ(text(LastCopyLabel), "77,19,0");
    EXPECT_EQ(text(HexValueLabel), "4D1300");
}

TEST_F(Pick, PickingAgainRestoresTheOldBlockAndReadsTheTrueColour)
{
    clickAt(123, 6);
    // This point is 3 left of and 1 above the centre, on the old marker's black rim, while the
    // centre itself is white. Reading either before restoring the block would not give red.
    clickAt(120, 5);                    // same swatch, near the marker
    EXPECT_EQ(headless::clipboard(), "255,0,0") << "the centre is read after the old marker is gone";
    expectPaletteImage(state.picker.paletteImage, 10, 1);
    clickAt(240, 643);                  // white, bottom-right swatch
    expectPaletteImage(state.picker.paletteImage, 19, 50);
    EXPECT_EQ(headless::clipboard(), "255,255,255");
}

TEST_F(Pick, GapLinesPickTheSwatchLeftOfOrAboveThem)
{
    struct Row {
        int x, y;
        int column, row;
    };
    // A gap pixel divides down to the swatch before it: 25 / 13 is 1, the second row. 246 and 649
    // are the image's last column and row, both gap lines.
    const Row rows[]{{12, 12, 1, 1}, {12, 40, 1, 4}, {100, 25, 8, 2}, {246, 649, 19, 50}};
    for (const Row& click : rows) {
        SCOPED_TRACE(testing::Message() << click.x << "," << click.y);
        clickAt(click.x, click.y);
        EXPECT_EQ(state.picker.markerX, swatchCentre(click.column));
        EXPECT_EQ(state.picker.markerY, swatchCentre(click.row));
        EXPECT_EQ(state.picker.clickedColor, paletteColor(click.row - 1, click.column - 1));
        expectPaletteImage(state.picker.paletteImage, click.column, click.row);
    }
}

TEST_F(Pick, ClickOutsideThePaletteCopiesNothingAndKeepsTheMarker)
{
    clickAt(123, 6);
    const std::optional<std::string> picked = headless::clipboard();
    const std::string shown = text(LastCopyLabel);
    // Without a first pick on the clipboard, the comparisons below could pass by matching nothing
    // with nothing.
    ASSERT_TRUE(picked.has_value());
    // Beside the grid, in the readout column and below the grid: the first column and row
    // outside it too.
    const std::pair<int, int> outside[]{{280, 500}, {247, 300}, {100, 650}, {255, 18}, {150, 700}};
    for (const auto& [x, y] : outside) {
        SCOPED_TRACE(testing::Message() << x << "," << y);
        clickAt(x, y);
        EXPECT_EQ(headless::clipboard(), picked);
        EXPECT_EQ(text(LastCopyLabel), shown);
        EXPECT_EQ(state.picker.markerX, 123);
        expectPaletteImage(state.picker.paletteImage, 10, 1);
    }
}

TEST_F(Pick, LabelsShowThePickThenTheImageUnderThePointerAgain)
{
    moveTo(12, 40);                     // the gap shows black
    // The gap belongs to the fourth row's first swatch, a tenth of FF5F00: 25.5 and 9.5 round up
    // to 26 and 10, hence 1A0A00.
    clickAt(12, 40);
    EXPECT_EQ(text(HexValueLabel), "1A0A00") << "right after the pick the labels show the pick";
    pass(platform::NoEvent);
    EXPECT_EQ(text(HexValueLabel), "000000") << "the pointer has not moved, but the image has: it is followed again";
}

TEST_F(Pick, MinimizesAfterEveryClickOnlyWhenAsked)
{
    clickAt(30, 30);
    EXPECT_EQ(headless::window(MainWindow)->minimizeCount, 0);
    headless::clickOption(MinimizeOption);
    runPass(state);
    clickAt(30, 30);
    // This click misses the palette and picks nothing, yet it counts towards the two minimizes
    // expected.
    clickAt(280, 500);
    EXPECT_EQ(headless::window(MainWindow)->minimizeCount, 2);
}

}  // namespace
