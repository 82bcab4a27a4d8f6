// Pictures into levels and palettes: the hand-worked cases of each dithering, exact colours
// kept whatever error reaches them, the thresholds.
#include "picture/pixels/palette_dither.h"
#include "picture/pixels/panel_palettes.h"

#include <gtest/gtest.h>

#include <numeric>
#include <string>
#include <vector>

namespace {

struct Picture {
    std::uint32_t width;
    std::uint32_t height;
    std::vector<std::uint8_t> rgba;
};

Picture flatGrey(std::uint32_t width, std::uint32_t height, int value)
{
    Picture picture{width, height, {}};
    for (std::uint32_t i = 0; i < width * height; ++i)
        picture.rgba.insert(picture.rgba.end(), {std::uint8_t(value), std::uint8_t(value), std::uint8_t(value), 255});
    return picture;
}

template <typename Mapper>
std::vector<std::uint32_t> mapAll(Mapper& mapper, const Picture& picture)
{
    std::vector<std::uint32_t> out(std::size_t{picture.width} * picture.height);
    for (std::uint32_t y = 0; y < picture.height; ++y)
        mapper.mapRow(picture.rgba.data() + std::size_t{y} * picture.width * 4, out.data() + std::size_t{y} * picture.width);
    return out;
}

std::vector<std::uint32_t> levelsOf(const Picture& picture, const LevelChoices& choices)
{
    LevelMapper mapper(choices, picture.width);
    return mapAll(mapper, picture);
}

std::uint32_t lit(const std::vector<std::uint32_t>& levels)
{
    return std::accumulate(levels.begin(), levels.end(), 0u);
}

const char* nameOf(PaletteDithering dithering)
{
    switch (dithering) {
        case PaletteDithering::None: return "none";
        case PaletteDithering::Ordered: return "ordered";
        case PaletteDithering::FloydSteinberg: return "floyd-steinberg";
        case PaletteDithering::Atkinson: return "atkinson";
    }
    return "";
}

constexpr PaletteDithering AllDitherings[] = {PaletteDithering::None, PaletteDithering::Ordered,
                                              PaletteDithering::FloydSteinberg, PaletteDithering::Atkinson};

// Columns of mid colours, which carry error, beside columns of a palette's exact colours: each
// exact pixel keeps its colour's index under every dithering.
TEST(PaletteMapper, ExactColoursStayExactUnderEveryDithering)
{
    const PanelPalette& acep = *findPanelPalette("acep7");
    std::vector<Color24> colours;
    for (const PanelColour& colour : acep.colours)
        colours.push_back(colour.shown);
    const Color24 mids[] = {makeColor24(100, 60, 200), makeColor24(140, 140, 20), makeColor24(30, 200, 90)};
    Picture picture{14, 12, {}};
    for (std::uint32_t y = 0; y < picture.height; ++y)
        for (std::uint32_t x = 0; x < picture.width; ++x) {
            const Color24 colour = x % 2 == 0 ? mids[(x / 2 + y) % 3] : colours[(x / 2 + y) % 7];
            picture.rgba.insert(picture.rgba.end(), {std::uint8_t(redOf(colour)), std::uint8_t(greenOf(colour)),
                                                     std::uint8_t(blueOf(colour)), 255});
        }
    for (PaletteDithering dithering : AllDitherings) {
        SCOPED_TRACE(nameOf(dithering));
        PaletteMapper mapper(colours, dithering, 0, picture.width);
        const std::vector<std::uint32_t> indices = mapAll(mapper, picture);
        for (std::uint32_t y = 0; y < picture.height; ++y)
            for (std::uint32_t x = 1; x < picture.width; x += 2)
                EXPECT_EQ(indices[y * picture.width + x], (x / 2 + y) % 7) << "at " << x << "," << y;
    }
}

TEST(LevelMapper, ExactGreysStayExactUnderEveryDithering)
{
    // 4 greys: 0x55 and 0xAA are levels 1 and 2; 100 and 200 lie between and carry error.
    Picture picture{8, 8, {}};
    const int values[] = {100, 0x55, 200, 0xAA};
    for (std::uint32_t i = 0; i < 64; ++i) {
        const auto value = std::uint8_t(values[i % 4]);
        picture.rgba.insert(picture.rgba.end(), {value, value, value, 255});
    }
    for (PaletteDithering dithering : AllDitherings) {
        SCOPED_TRACE(nameOf(dithering));
        const std::vector<std::uint32_t> levels = levelsOf(picture, {.bits = 2, .dithering = dithering});
        for (std::uint32_t i = 0; i < 64; ++i) {
            if (i % 4 == 1) {
                EXPECT_EQ(levels[i], 1u) << i;
            }
            if (i % 4 == 3) {
                EXPECT_EQ(levels[i], 2u) << i;
            }
        }
    }
}

TEST(LevelMapper, FloydSteinbergLightsHalfOfAMiddleGrey)
{
    const Picture picture = flatGrey(64, 64, 128);
    const std::uint32_t count = lit(levelsOf(picture, {.bits = 1, .dithering = PaletteDithering::FloydSteinberg}));
    // 128/255 of 4096 pixels is 2056.
    EXPECT_NEAR(count, 2056, 40);
}

// Worked by hand on 100/255 with threshold 127: row 0 left to right, row 1 right to left,
// each error split in eighths to the two pixels ahead, the three below and the one two rows
// down. Row 0 reaches 129.9 at its last pixel; row 1 gathers 170.8 and 131.9 at its first two.
TEST(LevelMapper, AtkinsonSpreadsEighthsToSixNeighbours)
{
    const Picture picture = flatGrey(4, 2, 100);
    const std::vector<std::uint32_t> expected = {0, 0, 0, 1, 1, 1, 0, 0};
    EXPECT_EQ(levelsOf(picture, {.bits = 1, .dithering = PaletteDithering::Atkinson}), expected);
}

TEST(LevelMapper, BayerLightsSixteenOfSixtyFourOnAQuarterGrey)
{
    const Picture picture = flatGrey(8, 8, 64);
    const std::vector<std::uint32_t> levels = levelsOf(picture, {.bits = 1, .dithering = PaletteDithering::Ordered});
    EXPECT_EQ(lit(levels), 16u);
    // The lit ones are the matrix's 16 lowest thresholds: its top-left 0 and its 2 at x 4.
    EXPECT_EQ(levels[0], 1u);
    EXPECT_EQ(levels[4], 1u);
    EXPECT_EQ(levels[1], 0u);   // 32
}

// The colour path's ordered dithering, between black and white only, agrees with the levels'.
TEST(PaletteMapper, BayerLightsSixteenOfSixtyFourOnAQuarterGrey)
{
    const Color24 colours[] = {makeColor24(0, 0, 0), makeColor24(255, 255, 255)};
    PaletteMapper mapper(colours, PaletteDithering::Ordered, 0, 8);
    EXPECT_EQ(lit(mapAll(mapper, flatGrey(8, 8, 64))), 16u);
}

TEST(LevelMapper, UnditheredLevelsThresholdAndInvert)
{
    struct LevelCase {
        const char* what;
        std::array<std::uint8_t, 4> pixel;
        LevelChoices choices;
        std::uint32_t level;
    };
    const LevelCase cases[] = {
        {"grey4 rounds 100 to 0x55", {100, 100, 100, 255}, {.bits = 2}, 1},
        {"grey4 rounds 128 to 0xAA", {128, 128, 128, 255}, {.bits = 2}, 2},
        {"red's luma is 76", {255, 0, 0, 255}, {.bits = 8}, 76},
        {"middle threshold: 128 lit", {128, 128, 128, 255}, {.bits = 1}, 1},
        {"middle threshold: 127 dark", {127, 127, 127, 255}, {.bits = 1}, 0},
        {"threshold 160: 150 dark", {150, 150, 150, 255}, {.bits = 1, .threshold = 160}, 0},
        {"threshold 140: 150 lit", {150, 150, 150, 255}, {.bits = 1, .threshold = 140}, 1},
        {"threshold 255 keeps white white", {255, 255, 255, 255}, {.bits = 1, .threshold = 255}, 1},
        {"threshold 0 keeps black black", {0, 0, 0, 255}, {.bits = 1, .threshold = 0}, 0},
        {"invert: black is lit", {0, 0, 0, 255}, {.bits = 1, .invert = true}, 1},
        {"invert grey4: 0x55 is level 2", {0x55, 0x55, 0x55, 255}, {.bits = 2, .invert = true}, 2},
        {"clear white over a black background", {255, 255, 255, 0}, {.bits = 1}, 0},
        {"half white over white", {0, 0, 0, 128}, {.bits = 8, .background = 0xFFFFFF}, 127},
        {"a4 from alpha 0x88", {0, 0, 0, 0x88}, {.bits = 4, .source = LevelSource::Alpha}, 8},
        {"a1 from alpha 200", {0, 0, 0, 200}, {.bits = 1, .source = LevelSource::Alpha}, 1},
    };
    for (const LevelCase& row : cases) {
        SCOPED_TRACE(row.what);
        const Picture picture{1, 1, {row.pixel.begin(), row.pixel.end()}};
        EXPECT_EQ(levelsOf(picture, row.choices).front(), row.level);
    }
}

TEST(LevelMapper, AlphaDiffusesLikeGrey)
{
    // A 50% alpha area into A1 with diffusion lights about half, whatever the colour.
    Picture picture{32, 32, {}};
    for (std::uint32_t i = 0; i < 32 * 32; ++i)
        picture.rgba.insert(picture.rgba.end(), {255, 0, 0, 128});
    const LevelChoices choices{.bits = 1, .source = LevelSource::Alpha, .dithering = PaletteDithering::FloydSteinberg};
    EXPECT_NEAR(lit(levelsOf(picture, choices)), 514, 20);
}

TEST(OtsuThreshold, FallsBetweenTwoPeaks)
{
    std::array<std::uint64_t, 256> histogram{};
    for (int value = 30; value <= 50; ++value)
        histogram[value] = 1000;
    for (int value = 190; value <= 210; ++value)
        histogram[value] = 300;
    const int threshold = otsuThreshold(histogram);
    EXPECT_GT(threshold, 50);
    EXPECT_LT(threshold, 190);
    // With nothing between the peaks every split from 50 to 189 is as good: their middle.
    EXPECT_EQ(threshold, 119);
}

TEST(OtsuThreshold, OneValueOrNoneGivesTheMiddle)
{
    std::array<std::uint64_t, 256> histogram{};
    EXPECT_EQ(otsuThreshold(histogram), MiddleThreshold);
    histogram[200] = 50;
    EXPECT_EQ(otsuThreshold(histogram), MiddleThreshold);
}

TEST(OtsuThreshold, HistogramRowsCompositeFirst)
{
    std::array<std::uint64_t, 256> histogram{};
    const std::uint8_t row[] = {255, 0, 0, 255, 255, 255, 255, 0, 0, 0, 255, 255};
    addLuminanceRow(row, 3, 0xFFFFFF, histogram);
    EXPECT_EQ(histogram[76], 1u);    // red
    EXPECT_EQ(histogram[255], 1u);   // clear white over white
    EXPECT_EQ(histogram[29], 1u);    // blue
}

TEST(PaletteMapper, NearestWeighsGreenMost)
{
    // Black and white only. (150,100,100): 2*150^2+7*100^2 = 115000 from black against
    // 2*105^2+7*155^2 = 190225 from white. (90,180,90), which plain RGB distance puts nearer
    // black (48600 against 60075): 170100 from black, 158625 from white.
    const Color24 colours[] = {makeColor24(0, 0, 0), makeColor24(255, 255, 255)};
    PaletteMapper mapper(colours, PaletteDithering::None, 0, 1);
    EXPECT_EQ(mapper.nearest(makeColor24(150, 100, 100)), 0u);
    EXPECT_EQ(mapper.nearest(makeColor24(90, 180, 90)), 1u);
    EXPECT_EQ(mapper.nearest(makeColor24(255, 255, 255)), 1u);
}

TEST(PaletteMapper, RefusesPalettesItCannotIndex)
{
    EXPECT_THROW(PaletteMapper({}, PaletteDithering::None, 0, 4), std::invalid_argument);
    const std::vector<Color24> tooMany(257, 0);
    EXPECT_THROW(PaletteMapper(tooMany, PaletteDithering::None, 0, 4), std::invalid_argument);
    EXPECT_THROW(LevelMapper({.bits = 9}, 4), std::invalid_argument);
}

TEST(PaletteMapper, DuplicateColoursTakeTheirFirstIndex)
{
    const Color24 colours[] = {makeColor24(9, 9, 9), makeColor24(200, 0, 0), makeColor24(9, 9, 9)};
    PaletteMapper mapper(colours, PaletteDithering::FloydSteinberg, 0, 1);
    EXPECT_EQ(mapper.nearest(makeColor24(9, 9, 9)), 0u);
}

}  // namespace
