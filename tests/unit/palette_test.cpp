/*
 * Checks the swatch table's bytes against values worked out separately: 49 hue rows shaded from
 * their base colours, then one grey row. Expected hue entries come from a list of bases and a
 * floating-point shading rule, and a few entries written out by hand guard that rule itself. Most
 * checks read the raw bytes through entryBytes; the last two go through paletteColor, which packs
 * the same entries into one number with red lowest.
 */
#include "palette/palette.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <set>
#include <string>

namespace {

// The base colours of hue rows 0 to 48 as 0xRRGGBB, kept apart from the table under test.
constexpr std::array<std::uint32_t, 49> ExpectedBases = {
    0xFF0000, 0xFF1F00, 0xFF4000, 0xFF5F00, 0xFF8000, 0xFF9F00, 0xFFC000, 0xFFE000, 0xFFFF00,
    0xFFFF00,
    0xE0FF00, 0xC0FF00, 0x9FFF00, 0x80FF00, 0x5FFF00, 0x40FF00, 0x1FFF00, 0x00FF00,
    0x00FF1F, 0x00FF40, 0x00FF5F, 0x00FF80, 0x00FF9F, 0x00FFC0, 0x00FFE0, 0x00FFFF,
    0x00E0FF, 0x00C0FF, 0x009FFF, 0x0080FF, 0x005FFF, 0x0040FF, 0x001FFF, 0x0000FF,
    0x1F00FF, 0x4000FF, 0x5F00FF, 0x8000FF, 0x9F00FF, 0xC000FF, 0xE000FF, 0xFF00FF,
    0xFF00E0, 0xFF00C0, 0xFF009F, 0xFF0080, 0xFF005F, 0xFF0040, 0xFF001F,
};

// The shading rule in floating point, halves rounded up.
int shaded(int base, int column)
{
    // Column 9 is the base itself; columns to its left darken it and those to its right move it
    // towards 255. For base 31, column 0 gives 3.1, so 3, and column 18 gives 31 + 224 * 9 / 10 =
    // 232.6, so 233. Multiplying as integers before the one division keeps halves such as 15.5
    // exact, which the rounding below depends on.
    const double exact = column < 9 ? base * (column + 1) / 10.0
                       : base + (255 - base) * (column - 9) / 10.0;
    return static_cast<int>(std::floor(exact + 0.5));
}

std::array<int, 3> entryBytes(int row, int column)
{
    // Entries lie row by row, 19 to a row and three bytes each, so row 1, column 4 starts at 3 *
    // (19 + 4) = 69.
    const std::size_t start = 3 * (19 * row + column);
    return {PaletteTable[start], PaletteTable[start + 1], PaletteTable[start + 2]};
}

TEST(PaletteTest, HueRowsShadeTheirBaseByTenths)
{
    for (int row = 0; row < 49; ++row)
        for (int column = 0; column < PaletteColumns; ++column) {
            SCOPED_TRACE("row " + std::to_string(row) + ", column " + std::to_string(column));
            const std::uint32_t base = ExpectedBases[row];
            const std::array<int, 3> expected = {shaded(base >> 16 & 0xFF, column),
                                                 shaded(base >> 8 & 0xFF, column),
                                                 shaded(base & 0xFF, column)};
            EXPECT_EQ(entryBytes(row, column), expected);
        }
}

TEST(PaletteTest, WorkedExampleRowOne)
{
    struct Case {
        int column;
        std::array<int, 3> rgb;
    };
    // Base FF1F00; column 4 holds two exact halves, 127.5 and 15.5, rounded up.
    const Case cases[] = {
        {0, {26, 3, 0}}, {4, {128, 16, 0}}, {9, {255, 31, 0}}, {18, {255, 233, 230}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("column " + std::to_string(c.column));
        EXPECT_EQ(entryBytes(1, c.column), c.rgb);
    }
}

TEST(PaletteTest, LastRowIsTheGreyRamp)
{
    // The greys follow no tenths rule, so they are listed outright; column 9 holds 125, not a pure
    // base.
    constexpr std::array<int, 19> greys = {0, 25, 38, 50, 63, 75, 88, 100, 113, 125,
                                           138, 151, 164, 177, 190, 205, 220, 240, 255};
    for (int column = 0; column < PaletteColumns; ++column) {
        SCOPED_TRACE("column " + std::to_string(column));
        const int grey = greys[column];
        // The parentheses keep the commas inside the braces from splitting the macro's arguments.
        EXPECT_EQ(entryBytes(49, column), (std::array<int, 3>{grey, grey, grey}));
    }
}

TEST(PaletteTest, RowsEightAndNineAreEqualAndTheTableHolds931Colours)
{
    for (int column = 0; column < PaletteColumns; ++column)
        EXPECT_EQ(paletteColor(8, column), paletteColor(9, column)) << "column " << column;

    std::set<Color24> distinct;
    for (int row = 0; row < PaletteRows; ++row)
        for (int column = 0; column < PaletteColumns; ++column)
            distinct.insert(paletteColor(row, column));
    // 50 rows of 19 are 950 entries, less the 19 that row 9 repeats from row 8. One more pair of
    // equal swatches anywhere would lower the count.
    EXPECT_EQ(distinct.size(), 931u);
}

TEST(PaletteTest, PaletteColorPacksRedIntoTheLowByte)
{
    EXPECT_EQ(paletteColor(0, 0), 26u);            // (26, 0, 0)
    EXPECT_EQ(paletteColor(0, 9), 0x0000FFu);      // pure red
    // Packed colours run the other way from the 0xRRGGBB bases above: row 33's base is 0x0000FF
    // there and 0xFF0000 here.
    EXPECT_EQ(paletteColor(33, 9), 0xFF0000u);     // pure blue
    EXPECT_EQ(paletteColor(1, 18), makeColor24(255, 233, 230));
    EXPECT_EQ(paletteColor(49, 18), 0xFFFFFFu);
}

}  // namespace
