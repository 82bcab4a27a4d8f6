#include "app/handles.h"
#include "picker/palette.h"
#include "picker/raster.h"
#include "platform/image_store.h"
#include "platform/platform.h"

#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <string>

namespace {

// ---- Raster maths

int countPixels(const Raster& raster, Color24 color)
{
    int count = 0;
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
    const Offset offsets[] = {{1, 1}, {-2, -2}, {4, 4}, {4, -2}, {-2, 4}, {-3, 0},
                              {5, 5}, {6, 0},   {0, 6}, {-4, -4}, {797, 797}, {-20, 3}};
    for (const Offset& offset : offsets) {
        SCOPED_TRACE(::testing::Message() << "drawn at " << offset.x << "," << offset.y);
        Raster target = makeRaster(6, 6);
        drawRaster(target, source, offset.x, offset.y);
        for (int y = 0; y < 6; ++y)
            for (int x = 0; x < 6; ++x)
                ASSERT_EQ(readPixel(target, x, y), readPixel(source, x - offset.x, y - offset.y))
                    << "target pixel " << x << "," << y;
    }
}

TEST(RasterTest, DrawRasterOntoItselfReadsTheOriginal)
{
    Raster raster = numberedRaster(3, 3);
    const Raster original = raster;
    drawRaster(raster, raster, 1, 1);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 3; ++x) {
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
    EXPECT_EQ(readPixel(block, 2, 0), 0u);
    EXPECT_EQ(readPixel(block, 0, 3), 0u);
}

// ---- The image store, used the way the program uses it

class ImageStoreTest : public ::testing::Test {
protected:
    void TearDown() override
    {
        for (int image = 0; image < 8; ++image)
            platform::freeImage(image);
    }

    // 950 swatches of 12 x 12 at a pitch of 13, gap lines left black.
    static void buildPaletteImage()
    {
        ASSERT_TRUE(platform::createImage(PaletteImage, PaletteImageWidth, PaletteImageHeight));
        platform::beginDrawing(PaletteImage);
        for (int row = 0; row < PaletteRows; ++row)
            for (int column = 0; column < PaletteColumns; ++column)
                platform::fillBox(PaletteImage, SwatchPitch * column, SwatchPitch * row, SwatchSize,
                                  SwatchSize, paletteColor(row, column));
        platform::endDrawing(PaletteImage);
        ASSERT_TRUE(platform::createImage(MarkerBackup, 10, 10));
    }

    static void drawMarker(int centreX, int centreY)
    {
        platform::fillDisc(PaletteImage, centreX, centreY, 3, 0x000000);
        platform::fillDisc(PaletteImage, centreX, centreY, 2, 0xFFFFFF);
    }

    static Raster paletteRaster() { return *platform::rasterOf(PaletteImage); }
};

TEST_F(ImageStoreTest, PaletteImageEdgePixels)
{
    buildPaletteImage();
    struct Case {
        int x, y;
        Color24 color;
        const char* what;
    };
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
        EXPECT_EQ(platform::readPixel(PaletteImage, c.x, c.y), c.color);
    }
}

TEST_F(ImageStoreTest, EverySwatchPixelHoldsItsEntryAndEveryGapPixelIsBlack)
{
    buildPaletteImage();
    const Raster* image = platform::rasterOf(PaletteImage);
    ASSERT_NE(image, nullptr);
    ASSERT_EQ(image->width, 247);
    ASSERT_EQ(image->height, 650);
    for (int y = 0; y < image->height; ++y)
        for (int x = 0; x < image->width; ++x) {
            const bool gap = x % 13 == 12 || y % 13 == 12;
            const Color24 expected = gap ? 0 : paletteColor(y / 13, x / 13);
            ASSERT_EQ(readPixel(*image, x, y), expected) << "pixel " << x << "," << y;
        }
}

TEST_F(ImageStoreTest, MarkerIsABlackRingAroundAWhiteDisc)
{
    buildPaletteImage();
    const Color24 swatch = platform::readPixel(PaletteImage, 123, 6);   // pure red
    drawMarker(123, 6);
    // B black, W white, '.' keeps the swatch colour; one ring of untouched pixels around.
    const char* const expected[] = {
        ".........",
        "...BBB...",
        "..BWWWB..",
        ".BWWWWWB.",
        ".BWWWWWB.",
        ".BWWWWWB.",
        "..BWWWB..",
        "...BBB...",
        ".........",
    };
    for (int dy = -4; dy <= 4; ++dy)
        for (int dx = -4; dx <= 4; ++dx) {
            const char cell = expected[dy + 4][dx + 4];
            const Color24 color = cell == 'B' ? 0x000000 : cell == 'W' ? 0xFFFFFF : swatch;
            EXPECT_EQ(platform::readPixel(PaletteImage, 123 + dx, 6 + dy), color) << "dx " << dx << ", dy " << dy;
        }
}

TEST_F(ImageStoreTest, PickCycleLeavesOneMarkerAndRestoresTheSwatch)
{
    buildPaletteImage();
    const Raster clean = paletteRaster();

    // First pick: the start-up backup goes back far outside the image and changes nothing.
    platform::drawImage(PaletteImage, MarkerBackup, 800 - 3, 800 - 3);
    EXPECT_EQ(paletteRaster().rgb, clean.rgb);

    ASSERT_TRUE(platform::grabBlock(MarkerBackup, PaletteImage, 6 - 3, 6 - 3, 8, 8));
    EXPECT_EQ(platform::rasterOf(MarkerBackup)->width, 8);
    EXPECT_EQ(platform::rasterOf(MarkerBackup)->height, 8);
    drawMarker(6, 6);
    EXPECT_EQ(platform::readPixel(PaletteImage, 6, 6), 0xFFFFFFu);

    // Second pick: the backup takes the first marker away again, pixel for pixel.
    platform::drawImage(PaletteImage, MarkerBackup, 6 - 3, 6 - 3);
    EXPECT_EQ(paletteRaster().rgb, clean.rgb);
    EXPECT_EQ(platform::readPixel(PaletteImage, 6, 6), 26u);
}

TEST_F(ImageStoreTest, AbsentImagesChangeNothingAndReadBlack)
{
    buildPaletteImage();
    const Raster clean = paletteRaster();
    constexpr int absent = 7;

    platform::fillBox(absent, 0, 0, 5, 5, Red);
    platform::fillDisc(absent, 3, 3, 3, Red);
    platform::beginDrawing(absent);
    platform::endDrawing(absent);
    platform::drawImage(absent, PaletteImage, 0, 0);
    platform::drawImage(PaletteImage, absent, 0, 0);
    EXPECT_EQ(platform::rasterOf(absent), nullptr);
    EXPECT_EQ(platform::imageRevision(absent), 0u);
    EXPECT_EQ(platform::readPixel(absent, 0, 0), 0u);
    EXPECT_EQ(paletteRaster().rgb, clean.rgb);

    EXPECT_FALSE(platform::grabBlock(MarkerBackup, absent, 0, 0, 8, 8));
    EXPECT_EQ(platform::rasterOf(MarkerBackup)->width, 10);
}

TEST_F(ImageStoreTest, CreateImageRefusesSizesItCannotHold)
{
    struct Case {
        int width, height;
    };
    const Case cases[] = {{0, 5}, {5, 0}, {-1, 5}, {5, -1}, {INT_MAX, INT_MAX}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.width << " x " << c.height);
        EXPECT_FALSE(platform::createImage(2, c.width, c.height));
        EXPECT_EQ(platform::rasterOf(2), nullptr);
    }
    EXPECT_FALSE(platform::grabBlock(2, PaletteImage, 0, 0, 8, 8));
}

TEST_F(ImageStoreTest, CreatingAgainReplacesTheImageWithABlackOne)
{
    ASSERT_TRUE(platform::createImage(2, 4, 4));
    platform::fillBox(2, 0, 0, 4, 4, Red);
    ASSERT_TRUE(platform::createImage(2, 3, 5));
    const Raster* image = platform::rasterOf(2);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->width, 3);
    EXPECT_EQ(image->height, 5);
    EXPECT_EQ(countPixels(*image, 0), 15);
}

TEST_F(ImageStoreTest, GrabBlockCreatesAMissingTarget)
{
    buildPaletteImage();
    ASSERT_TRUE(platform::grabBlock(3, PaletteImage, 0, 0, 8, 8));
    EXPECT_EQ(platform::readPixel(3, 0, 0), 26u);
}

TEST_F(ImageStoreTest, RevisionMovesWithEveryChangeOfPixels)
{
    buildPaletteImage();
    struct Case {
        const char* what;
        std::function<void()> change;
    };
    const Case cases[] = {
        {"fill box", [] { platform::fillBox(PaletteImage, 0, 0, 2, 2, Red); }},
        {"fill disc", [] { platform::fillDisc(PaletteImage, 6, 6, 2, Red); }},
        {"draw into", [] { platform::drawImage(PaletteImage, MarkerBackup, 0, 0); }},
        {"grab into", [] { platform::grabBlock(PaletteImage, MarkerBackup, 0, 0, 4, 4); }},
        {"create again", [] { platform::createImage(PaletteImage, 5, 5); }},
        {"free and create", [] { platform::freeImage(PaletteImage); platform::createImage(PaletteImage, 5, 5); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto before = platform::imageRevision(PaletteImage);
        c.change();
        EXPECT_GT(platform::imageRevision(PaletteImage), before);
    }

    const auto paletteBefore = platform::imageRevision(PaletteImage);
    const auto backupBefore = platform::imageRevision(MarkerBackup);
    platform::readPixel(PaletteImage, 0, 0);
    platform::drawImage(MarkerBackup, PaletteImage, 0, 0);
    EXPECT_EQ(platform::imageRevision(PaletteImage), paletteBefore);
    EXPECT_GT(platform::imageRevision(MarkerBackup), backupBefore);
}

}  // namespace
