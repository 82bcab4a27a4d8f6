/*
 * Checks the images drawAppIcon returns for 16, 32, 48 and 256 pixels by reading them back pixel
 * by pixel. pixelAt turns a position into a Pixel, and the checks on shape, palette and marker
 * compare those values directly. For the swatch order, firstSwatchRow finds a row through the top
 * swatches, colourRuns reduces that row to one entry per swatch, and the middle of the first entry
 * gives the column to scan downwards. Black is taken as plate or gap, so a swatch must be
 * non-black to be found.
 */
#include "palette/app_icon.h"
#include "palette/palette.h"

#include <gtest/gtest.h>

#include <array>
#include <set>
#include <string>

namespace {

struct Pixel {
    int red = 0;
    int green = 0;
    int blue = 0;
    int alpha = 0;
    bool operator==(const Pixel&) const = default;
};

Pixel pixelAt(const IconImage& icon, int x, int y)
{
    // Pixels lie row after row, four bytes each in red, green, blue, alpha order: at size 16,
    // position (2, 1) starts at byte 4 * (16 + 2) = 72. There is no bounds check, so x and y must
    // stay within 0 to size - 1.
    const std::uint8_t* p = &icon.rgba[4 * (y * icon.size + x)];
    return {p[0], p[1], p[2], p[3]};
}

bool isBlack(const Pixel& pixel) { return pixel.red == 0 && pixel.green == 0 && pixel.blue == 0; }

std::set<std::array<int, 3>> paletteColours()
{
    // The table is flat, three numbers to a colour, and the set folds repeated colours into one.
    std::set<std::array<int, 3>> colours;
    for (std::size_t i = 0; i < PaletteTable.size(); i += 3)
        colours.insert({PaletteTable[i], PaletteTable[i + 1], PaletteTable[i + 2]});
    return colours;
}

struct ColourRun {
    Pixel colour;
    int first = 0;
    int last = 0;
};

// The runs of equal opaque non-black pixels along a line of pixels.
template <typename PixelOnLine>
std::vector<ColourRun> colourRuns(int length, PixelOnLine pixelOnLine)
{
    std::vector<ColourRun> runs;
    // Starts out transparent black, which no counted pixel can equal, so the first swatch pixel
    // always opens a run and runs.back() is reached only once a run exists.
    Pixel previous;
    for (int i = 0; i < length; ++i) {
        const Pixel pixel = pixelOnLine(i);
        if (!isBlack(pixel) && pixel.alpha == 255) {
            if (pixel == previous)
                runs.back().last = i;
            else
                runs.push_back({pixel, i, i});
        }
        // Updated for black pixels too, so two swatches of the same colour with a gap between them
        // stay two runs.
        previous = pixel;
    }
    return runs;
}

int brightness(const Pixel& pixel) { return pixel.red + pixel.green + pixel.blue; }

// The first pixel row, from the top, that crosses swatches.
int firstSwatchRow(const IconImage& icon)
{
    for (int y = 0; y < icon.size; ++y)
        for (int x = 0; x < icon.size; ++x)
            if (!isBlack(pixelAt(icon, x, y)))
                return y;
    return -1;
}

TEST(AppIconTest, EverySizeIsARoundedBlackPlateSymmetricAboutItsCentre)
{
    for (const int size : {16, 32, 48, 256}) {
        SCOPED_TRACE("size " + std::to_string(size));
        const IconImage icon = drawAppIcon(size);
        ASSERT_EQ(icon.size, size);
        ASSERT_EQ(icon.rgba.size(), std::size_t(4 * size * size));
        const int last = size - 1;
        for (const auto& [x, y] : {std::pair{0, 0}, {last, 0}, {0, last}, {last, last}})
            EXPECT_EQ(pixelAt(icon, x, y).alpha, 0) << "corner " << x << "," << y;
        for (const auto& [x, y] : {std::pair{size / 2, 0}, {0, size / 2}, {last, size / 2}, {size / 2, last}})
            EXPECT_EQ(pixelAt(icon, x, y), (Pixel{0, 0, 0, 255})) << "edge " << x << "," << y;
        // A grid that does not fit its size exactly shows up as a lopsided plate or gap.
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x) {
                const Pixel pixel = pixelAt(icon, x, y);
                // Only transparency and blackness are compared with the mirror images, since the
                // swatch colours themselves differ from side to side.
                for (const Pixel& mirrored : {pixelAt(icon, last - x, y), pixelAt(icon, x, last - y)}) {
                    ASSERT_EQ(pixel.alpha, mirrored.alpha) << "at " << x << "," << y;
                    ASSERT_EQ(isBlack(pixel), isBlack(mirrored)) << "at " << x << "," << y;
                }
            }
    }
}

TEST(AppIconTest, SmallSizesShowOnlyPaletteColoursWithSharpEdges)
{
    const std::set<std::array<int, 3>> palette = paletteColours();
    for (const int size : {16, 32, 48}) {
        SCOPED_TRACE("size " + std::to_string(size));
        const IconImage icon = drawAppIcon(size);
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x) {
                const Pixel pixel = pixelAt(icon, x, y);
                // Pixels that are not fully opaque are left out, so blending is accepted only
                // where it goes towards transparency.
                if (pixel.alpha < 255)
                    continue;
                ASSERT_TRUE(palette.contains({pixel.red, pixel.green, pixel.blue}))
                    << "blended colour " << pixel.red << "," << pixel.green << "," << pixel.blue << " at " << x << "," << y;
            }
    }
}

TEST(AppIconTest, SwatchesRunFromDarkToLightAcrossAndChangeHueDown)
{
    for (const int size : {16, 32, 48, 256}) {
        SCOPED_TRACE("size " + std::to_string(size));
        const IconImage icon = drawAppIcon(size);
        const int top = firstSwatchRow(icon);
        ASSERT_GE(top, 0);
        const std::vector<ColourRun> across = colourRuns(size, [&](int x) { return pixelAt(icon, x, top); });
        ASSERT_GE(across.size(), 3u);
        for (std::size_t i = 1; i < across.size(); ++i)
            EXPECT_GT(brightness(across[i].colour), brightness(across[i - 1].colour)) << "swatch " << i << " across";

        // The middle of the first swatch, such as column 3 for a run from 2 to 4, keeps the
        // downward scan off its edges.
        const int firstColumn = (across[0].first + across[0].last) / 2;
        const std::vector<ColourRun> down = colourRuns(size, [&](int y) { return pixelAt(icon, firstColumn, y); });
        ASSERT_EQ(down.size(), across.size()) << "swatches down and across";
        std::set<std::array<int, 3>> hues;
        for (const ColourRun& run : down)
            hues.insert({run.colour.red, run.colour.green, run.colour.blue});
        EXPECT_EQ(hues.size(), down.size()) << "a hue repeats down the column";
    }
}

TEST(AppIconTest, LargestSizeCarriesThePickMarkerOnItsMiddleSwatch)
{
    const IconImage icon = drawAppIcon(256);
    EXPECT_EQ(pixelAt(icon, 128, 128), (Pixel{255, 255, 255, 255}));
    EXPECT_EQ(pixelAt(icon, 128 + 8, 128), (Pixel{0, 0, 0, 255}));   // the black ring
}

TEST(AppIconTest, SizesOtherThanTheFourGiveNoImage)
{
    for (const int size : {0, 24, 64})
        EXPECT_TRUE(drawAppIcon(size).rgba.empty()) << size;
}

}  // namespace
