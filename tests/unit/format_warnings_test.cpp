// The warnings a format's layout and a palette give, for shapes worked by hand.
#include "picture/pixels/format_warnings.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

TEST(FormatWarningsTest, LayoutWarnings)
{
    struct Case {
        // Has to be a name in the format table, because the loop dereferences what findPixelFormat
        // returns.
        const char* format;
        PictureShape shape;
        // Compared as a whole list, so wording and order count, and an empty list demands that no
        // warning is given.
        std::vector<std::string> warnings;
    };
    // 60 rows need 8 pages, which hold 64, hence 4 blank rows; 10 pixels of 1 bit need 2 bytes,
    // which hold 16, hence 6 unused. Six grey4 pixels fill 3 bytes exactly, and rgb565be and i8
    // use whole bytes per pixel, so an odd width pads nothing.
    const Case cases[] = {
        {"mono-vlsb", {128, 64}, {}},
        {"mono-vlsb", {128, 60},
         {"is 60 rows high, not a multiple of 8: mono-vlsb keeps pages of 8 rows, and its last page ends in 4 blank rows"}},
        // Pages take any width; rows of 1 bit want 8 pixels, of 2 bits 4, of 4 bits 2.
        {"mono-vmsb", {7, 9}, {"is 9 rows high, not a multiple of 8: mono-vmsb keeps pages of 8 rows, and its last page ends in 7 blank rows"}},
        {"mono-hlsb", {10, 3}, {"is 10 pixels wide, not a multiple of 8: mono-hlsb pads each row to whole bytes, 2 bytes a row with 6 unused pixels at its end"}},
        {"grey2", {5, 1}, {"is 5 pixels wide, not a multiple of 4: grey2 pads each row to whole bytes, 2 bytes a row with 3 unused pixels at its end"}},
        {"epaper4", {7, 2}, {"is 7 pixels wide, not a multiple of 2: epaper4 pads each row to whole bytes, 4 bytes a row with 1 unused pixel at its end"}},
        {"rgb444", {3, 2}, {"is 3 pixels wide, not a multiple of 2: rgb444 pads each row to whole bytes, 5 bytes a row with 1 unused pixel at its end"}},
        {"grey4", {6, 3}, {}},
        {"rgb565be", {7, 3}, {}},
        {"i8", {7, 3}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.format) + " " + std::to_string(c.shape.width) + "x" + std::to_string(c.shape.height));
        EXPECT_EQ(layoutWarnings(*findPixelFormat(c.format), c.shape), c.warnings);
    }
}

// Each colour counted once, however many pixels have it; fully clear pixels are not drawn.
TEST(FormatWarningsTest, ColoursThePaletteCannotHold)
{
    const std::array<Color24, 2> blackAndWhite = {makeColor24(0, 0, 0), makeColor24(255, 255, 255)};
    UnheldColours unheld(blackAndWhite);
    // Four bytes a pixel, alpha last. Red comes twice, at alpha 255 and 128, and counts once;
    // (0,0,254) is the second unheld colour. (9,9,9) has alpha 0 and is skipped, and the faint
    // white is in the palette.
    const std::uint8_t row[] = {
        0, 0, 0, 255,   255, 255, 255, 255,   255, 0, 0, 255,   255, 0, 0, 128,
        0, 0, 254, 255, 9, 9, 9, 0,           255, 255, 255, 10,
    };
    // The length is in pixels, not bytes: 7 pixels are 28 bytes.
    unheld.row(row, 7);
    EXPECT_EQ(unheld.count(), 2u);
    EXPECT_EQ(unheldColoursWarning(unheld.count(), blackAndWhite.size()),
              "has 2 colours that the palette of 2 cannot hold exactly: they are dithered or drawn in the nearest of its colours");
    // A count of zero gives an empty text, not a sentence about 0 colours.
    EXPECT_EQ(unheldColoursWarning(0, 2), "");
}
