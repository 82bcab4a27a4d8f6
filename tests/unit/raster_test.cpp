/*
 * Checks the raster drawing primitives by drawing into small rasters and reading the result back
 * pixel by pixel. Tables of boxes, discs and offsets cross each edge, and the expected results
 * come from hand-worked counts or from the source raster shifted by the offset. Most checks lean
 * on readPixel answering black outside a raster, so the first test settles that along with the
 * black starting state. The last test turns from pixels to the revision number, which has to
 * change with each drawing call or replacement.
 */
#include "palette/raster.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// ---- Raster maths

int countPixels(const Raster& raster, Color24 color)
{
    int count = 0;
    // Each comparison adds 0 or 1, and the loops stay within the raster, so a total says how many
    // pixels match but not where they are.
    for (int y = 0; y < raster.height; ++y)
        for (int x = 0; x < raster.width; ++x)
            count += readPixel(raster, x, y) == color;
    return count;
}

// Every pixel different and none black, so a misplaced or missing pixel shows.
Raster numberedRaster(int width, int height)
{
    Raster raster = makeRaster(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            fillBox(raster, x, y, 1, 1, makeColor24(x + 1, y + 1, 0x40));
    return raster;
}

constexpr Color24 Red = makeColor24(255, 0, 0);

TEST(RasterTest, NewRasterIsBlackAndKeepsColoursExactly)
{
    Raster raster = makeRaster(3, 2);
    EXPECT_EQ(countPixels(raster, 0), 6);
    // Three different bytes, so swapped or dropped channels would not read back equal.
    fillBox(raster, 1, 1, 1, 1, 0x00FE0201);
    EXPECT_EQ(readPixel(raster, 1, 1), 0x00FE0201u);
    EXPECT_EQ(readPixel(raster, 3, 0), 0u);   // outside reads black
}

TEST(RasterTest, FillBoxClipsWithoutWrappingIntoOtherRows)
{
    struct Case {
        int x, y, width, height;
        int filled;
    };
    // On 10x4, the box at 8,2 sized 5x5 keeps columns 8-9 and rows 2-3, hence 4; the one at -3,-3
    // keeps columns and rows 0-1.
    const Case cases[] = {
        {8, 1, 5, 1, 2},       // runs off the right edge: nothing lands on the next row
        {-3, 1, 5, 1, 2},      // runs off the left edge: nothing lands on the row above
        {-3, -3, 5, 5, 4},
        {8, 2, 5, 5, 4},
        {0, 0, 10, 4, 40},
        {10, 0, 3, 3, 0},
        {0, -5, 3, 5, 0},
        {2, 2, 0, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "box " << c.x << "," << c.y << " " << c.width << "x" << c.height);
        Raster raster = makeRaster(10, 4);
        fillBox(raster, c.x, c.y, c.width, c.height, Red);
        EXPECT_EQ(countPixels(raster, Red), c.filled);
    }
    // The counts cannot tell place, so this looks at the last pixel of row 1 and at the first of
    // row 2, where a run that wrapped would go on.
    Raster raster = makeRaster(10, 4);
    fillBox(raster, 8, 1, 5, 1, Red);
    EXPECT_EQ(readPixel(raster, 9, 1), Red);
    EXPECT_EQ(readPixel(raster, 0, 2), 0u);
}

TEST(RasterTest, DiscsClipAtTheEdges)
{
    struct Case {
        int centreX, centreY, radius;
        int filled;
    };
    // A whole radius 3 disc has runs of 3+5+7+7+7+5+3 = 37, and radius 2 has 3+5+5+5+3 = 21.
    const Case cases[] = {
        {5, 5, 3, 37},
        {5, 5, 2, 21},
        {0, 5, 3, 22},    // the right half and the centre column: 2+3+4+4+4+3+2
        {9, 5, 3, 22},
        {0, 0, 3, 13},    // one quarter with its two edges: 4+4+3+2
        {9, 9, 2, 8},     // 3+3+2
        {-10, -10, 3, 0},
        {12, 5, 3, 3},    // only the three widest runs reach the last column
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "disc r" << c.radius << " at " << c.centreX << "," << c.centreY);
        Raster raster = makeRaster(10, 10);
        fillDisc(raster, c.centreX, c.centreY, c.radius, Red);
        EXPECT_EQ(countPixels(raster, Red), c.filled);
    }
}

TEST(RasterTest, DrawRasterCopiesWhatFallsInsideAndDropsTheRest)
{
    const Raster source = numberedRaster(4, 4);
    struct Offset {
        int x, y;
    };
    // With a 4x4 source on a 6x6 target, 5,5 leaves one pixel, -3,0 one column, and 6,0 or -4,-4
    // nothing.
    const Offset offsets[] = {{1, 1}, {-2, -2}, {4, 4}, {4, -2}, {-2, 4}, {-3, 0},
                              {5, 5}, {6, 0},   {0, 6}, {-4, -4}, {797, 797}, {-20, 3}};
    for (const Offset& offset : offsets) {
        SCOPED_TRACE(::testing::Message() << "drawn at " << offset.x << "," << offset.y);
        Raster target = makeRaster(6, 6);
        drawRaster(target, source, offset.x, offset.y);
        // One comparison covers both halves: where the source does not reach, readPixel gives
        // black, which is what the fresh target still holds.
        for (int y = 0; y < 6; ++y)
            for (int x = 0; x < 6; ++x)
                ASSERT_EQ(readPixel(target, x, y), readPixel(source, x - offset.x, y - offset.y))
                    << "target pixel " << x << "," << y;
    }
}

TEST(RasterTest, DrawRasterOntoItselfReadsTheOriginal)
{
    Raster raster = numberedRaster(3, 3);
    // Copied before the draw, since the draw overwrites the pixels the expectations need.
    const Raster original = raster;
    drawRaster(raster, raster, 1, 1);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 3; ++x) {
            // Row 0 and column 0 receive nothing and keep their pixels. Pixel (2, 2) must hold the
            // original (1, 1); a copy reading already written pixels would bring (0, 0) there.
            const bool shifted = x >= 1 && y >= 1;
            EXPECT_EQ(readPixel(raster, x, y), readPixel(original, shifted ? x - 1 : x, shifted ? y - 1 : y))
                << x << "," << y;
        }
}

TEST(RasterTest, GrabBlockKeepsItsSizeAndIsBlackOutsideTheSource)
{
    const Raster source = numberedRaster(4, 4);
    const Raster block = grabBlock(source, 2, 1, 4, 4);
    EXPECT_EQ(block.width, 4);
    EXPECT_EQ(block.height, 4);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            EXPECT_EQ(readPixel(block, x, y), readPixel(source, x + 2, y + 1)) << x << "," << y;
    // The block covers source columns 2-5 and rows 1-4, so its columns 2-3 and row 3 lie outside;
    // these two pin the colour to black without relying on readPixel's own answer there.
    EXPECT_EQ(readPixel(block, 2, 0), 0u);
    EXPECT_EQ(readPixel(block, 0, 3), 0u);
}

TEST(RasterTest, RevisionMovesWithEveryChangeAndIsNeverShared)
{
    Raster raster = numberedRaster(6, 6);
    const Raster other = numberedRaster(2, 2);
    struct Case {
        const char* what;
        std::function<void()> change;
    };
    // The cases run in order on the same raster. The last grabs all of the other raster, so size
    // and pixels match it and still the revision must differ.
    const Case cases[] = {
        {"fill box", [&] { fillBox(raster, 0, 0, 2, 2, Red); }},
        {"fill disc", [&] { fillDisc(raster, 3, 3, 2, Red); }},
        {"draw into", [&] { drawRaster(raster, other, 1, 1); }},
        {"made anew", [&] { raster = makeRaster(6, 6); }},
        {"grabbed anew", [&] { raster = grabBlock(other, 0, 0, 2, 2); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto before = raster.revision;
        c.change();
        EXPECT_NE(raster.revision, before);
        EXPECT_NE(raster.revision, other.revision);
    }

    const auto sourceBefore = other.revision;
    Raster target = makeRaster(2, 2);
    drawRaster(target, other, 0, 0);
    readPixel(other, 0, 0);
    EXPECT_EQ(other.revision, sourceBefore) << "reading and drawing from a raster leave it as it was";
}

}  // namespace
