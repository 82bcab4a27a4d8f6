#include "control_numbers.h"
#include "program_fixture.h"

#include <functional>

namespace {

using Tracking = ProgramTest;

struct ReadoutRow {
    int x;
    int y;
    std::string red, green, blue, hex, rgb16, word16;
};

TEST_F(Tracking, ShowsThePaletteColourUnderThePointerAndBlackElsewhere)
{
    const ReadoutRow rows[]{
        {0, 0, "26", "0", "0", "1A0000", "24  0", "6144"},            // row 0, column 0
        {123, 6, "255", "0", "0", "FF0000", "248  0", "63488"},       // pure red
        {240, 643, "255", "255", "255", "FFFFFF", "255  255", "65535"},
        {123, 643, "125", "125", "125", "7D7D7D", "123  239", "31727"},   // grey row, column 9
        {12, 40, "0", "0", "0", "000000", "0  0", "0"},               // vertical gap line
        {100, 25, "0", "0", "0", "000000", "0  0", "0"},              // horizontal gap line
        {246, 100, "0", "0", "0", "000000", "0  0", "0"},             // last column is a gap
        {247, 100, "0", "0", "0", "000000", "0  0", "0"},             // control panel
        {100, 660, "0", "0", "0", "000000", "0  0", "0"},             // template field
        {-1, -1, "0", "0", "0", "000000", "0  0", "0"},               // outside the window
    };
    for (const ReadoutRow& row : rows) {
        SCOPED_TRACE(testing::Message() << row.x << "," << row.y);
        moveTo(row.x, row.y);
        EXPECT_EQ(text(RedValueLabel), row.red);
        EXPECT_EQ(text(GreenValueLabel), row.green);
        EXPECT_EQ(text(BlueValueLabel), row.blue);
        EXPECT_EQ(text(HexValueLabel), row.hex);
        EXPECT_EQ(text(Rgb16ValueLabel), row.rgb16);
        EXPECT_EQ(text(Word16ValueLabel), row.word16);
    }
}

TEST_F(Tracking, KeepsTheCellWhereNoCellMatches)
{
    moveTo(30, 660);
    EXPECT_EQ(state.picker.cellColumn, 3);
    EXPECT_EQ(state.picker.cellRow, 50) << "the strip just below the grid counts as the last row";
    moveTo(-1, -1);
    EXPECT_EQ(state.picker.cellColumn, 3);
    EXPECT_EQ(state.picker.cellRow, 50);
    moveTo(100, 30);
    moveTo(60, 700);
    EXPECT_EQ(state.picker.cellColumn, 5);
    EXPECT_EQ(state.picker.cellRow, 3) << "y 700 lies below every cell";
}

TEST_F(Tracking, HoldsTheSwatchColourOverTheMarker)
{
    clickAt(123, 6);                    // marker at (123, 6) on pure red
    moveTo(118, 6);                     // on the swatch, 5 left of the centre
    struct Step {
        int x, y;
        std::string hex;
    };
    const Step steps[]{
        {120, 6, "FF0000"},   // 3 left: inside the hold square, the marker's black rim is not shown
        {123, 6, "FF0000"},   // the white centre
        {126, 9, "FF0000"},   // the bottom-right corner of the square
        {127, 6, "FF0000"},   // 4 right: the image itself, which is red there
        {123, 10, "FF0000"},
        {123, 3, "FF0000"},   // back in: the colour of the last pass is held
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(testing::Message() << step.x << "," << step.y);
        moveTo(step.x, step.y);
        EXPECT_EQ(text(HexValueLabel), step.hex);
    }
}

// Over the marker the readout shows the swatch under it, whatever the pass before saw: a
// control, a gap line, another swatch or nothing at all.
TEST_F(Tracking, OverTheMarkerShowsTheMarkedSwatchWhereverThePointerCameFrom)
{
    // Row 30, column 12: base 005FFF lightened three tenths towards white, by hand
    // 0 + (255 * 3 + 5) / 10 = 77, 95 + (160 * 3 + 5) / 10 = 143, 255: 4D8FFF.
    constexpr int CentreX = 162;
    constexpr int CentreY = 396;
    struct Approach {
        const char* from;
        std::function<void()> arrive;
        int landingX, landingY;   // inside the marker's 7 x 7 square
    };
    const Approach approaches[]{
        {"the panel", [&] { moveTo(300, 300); }, CentreX, CentreY},
        {"the HEX option, clicked",
         [&] {
             moveTo(285, 255);
             headless::clickOption(FormatHexOption);
             runPass(state);
         },
         CentreX + 3, CentreY - 3},
        {"the gap line below the swatch", [&] { moveTo(CentreX, CentreY + 6); }, CentreX, CentreY + 3},
        {"outside the window", [&] { moveTo(-1, -1); }, CentreX - 3, CentreY + 3},
        {"the swatch of pure red", [&] { moveTo(123, 6); }, CentreX, CentreY},
        {"the marked swatch's corner", [&] { moveTo(CentreX - 6, CentreY - 6); }, CentreX - 2, CentreY},
    };
    clickAt(CentreX, CentreY);
    for (const Approach& approach : approaches) {
        SCOPED_TRACE(approach.from);
        approach.arrive();
        moveTo(approach.landingX, approach.landingY);
        EXPECT_EQ(text(HexValueLabel), "4D8FFF");
        EXPECT_EQ(text(Word16ValueLabel), "19583") << "r5 9, g6 35, b5 31";
        clickAt(approach.landingX, approach.landingY);
        pass(platform::NoEvent);
        EXPECT_EQ(text(HexValueLabel), "4D8FFF") << "the pass after a pick on the marker follows the new image";
    }
}

}  // namespace
