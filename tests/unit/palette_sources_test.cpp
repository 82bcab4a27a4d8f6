// Palettes from a file's text, a PNG's own palette, and one chosen by libimagequant.
#include "picture/pixels/colour_quantiser.h"
#include "picture/pixels/palette_sources.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace {

// Ten lines give six colours. "# the blues" is skipped while "#FF0000" is read, so a leading #
// alone does not make a comment. The first line ends in \r\n and the last has no line end. 0xF800
// is a 5-6-5 word with all its red bits set, so it reads as 255,0,0, and it is kept although that
// red is already in the list.
TEST(PaletteText, ReadsEveryFormSkippingCommentsAndBlanks)
{
    const PaletteReading reading = readPaletteText("// panel colours\r\n"
                                                   "\n"
                                                   "#FF0000\n"
                                                   "  #0f0  \n"
                                                   "# the blues\n"
                                                   "rgb(0, 0, 255)\n"
                                                   "/* grey */\n"
                                                   "128,128,128\n"
                                                   "0xF800\n"
                                                   "white",
                                                   16);
    EXPECT_EQ(reading.problemLine, 0u) << reading.problem;
    const std::vector<Color24> expected = {makeColor24(255, 0, 0), makeColor24(0, 255, 0), makeColor24(0, 0, 255),
                                           makeColor24(128, 128, 128), makeColor24(255, 0, 0), makeColor24(255, 255, 255)};
    EXPECT_EQ(reading.colours, expected);
}

TEST(PaletteText, StopsAtTheFirstLineItCannotTake)
{
    struct ProblemCase {
        const char* text;
        std::uint32_t maxColours;
        std::size_t line;
        std::size_t coloursRead;
    };
    const ProblemCase cases[] = {
        {"#000000\n\n#12345\n#FFFFFF\n", 16, 3, 1},
        {"#000\n#FFF\n#F00\n", 2, 3, 2},
        {"red green\n", 16, 1, 0},
        {"#ACME\n", 16, 1, 0},
    };
    for (const ProblemCase& row : cases) {
        SCOPED_TRACE(row.text);
        const PaletteReading reading = readPaletteText(row.text, row.maxColours);
        EXPECT_EQ(reading.problemLine, row.line);
        EXPECT_FALSE(reading.problem.empty());
        EXPECT_EQ(reading.colours.size(), row.coloursRead);
    }
}

TEST(OwnPalette, KeptInItsOrderWhenTheIndexReachesIt)
{
    std::vector<Color24> sixteen;
    for (int i = 0; i < 16; ++i)
        sixteen.push_back(makeColor24(255 - i, i, 7));
    // An index of n bits reaches 2^n entries: 16 colours just fit 4 bits, two fit 1 bit, and 3
    // bits stop at 8. An empty palette is refused even at 8 bits.
    EXPECT_EQ(ownPaletteIfItFits(sixteen, 4), sixteen);
    EXPECT_EQ(ownPaletteIfItFits(sixteen, 8), sixteen);
    EXPECT_EQ(ownPaletteIfItFits(std::span(sixteen).first(2), 1)->back(), sixteen[1]);
    EXPECT_FALSE(ownPaletteIfItFits(sixteen, 3));
    EXPECT_FALSE(ownPaletteIfItFits({}, 8));
}

// The stripes are three pixels wide and move on by one colour each row: with four colours, x 7 in
// row 2 takes index (2 + 2) % 4, the first. The list must not be empty, since its size is the
// divisor.
std::vector<std::uint8_t> stripes(std::uint32_t width, std::uint32_t height, const std::vector<Color24>& colours)
{
    std::vector<std::uint8_t> rgba;
    for (std::uint32_t y = 0; y < height; ++y)
        for (std::uint32_t x = 0; x < width; ++x) {
            const Color24 colour = colours[(x / 3 + y) % colours.size()];
            rgba.insert(rgba.end(), {std::uint8_t(redOf(colour)), std::uint8_t(greenOf(colour)), std::uint8_t(blueOf(colour)), 255});
        }
    return rgba;
}

TEST(ColourQuantiser, KeepsAFewColoursAsTheyAre)
{
    const std::vector<Color24> colours = {makeColor24(200, 30, 40), makeColor24(10, 90, 250), makeColor24(250, 250, 250),
                                          makeColor24(0, 0, 0)};
    std::vector<Color24> chosen = choosePalette(stripes(40, 30, colours), {40, 30}, 16);
    std::vector<Color24> wanted = colours;
    // Sorting both lists leaves the order open, but equality still rules out extra or repeated
    // entries.
    std::sort(chosen.begin(), chosen.end());
    std::sort(wanted.begin(), wanted.end());
    EXPECT_EQ(chosen, wanted);
}

// Large pictures are chosen from a sample of their pixels: every colour must still be found,
// whatever the picture's width and height against the sample's step.
TEST(ColourQuantiser, KeepsAFewColoursOfALargePicture)
{
    const std::vector<Color24> colours = {makeColor24(200, 30, 40), makeColor24(10, 90, 250), makeColor24(250, 250, 250),
                                          makeColor24(0, 0, 0)};
    std::vector<Color24> wanted = colours;
    std::sort(wanted.begin(), wanted.end());
    // With four colours the pattern repeats every 12 pixels along a row and every 4 rows, so a
    // sampling step in tune with it could miss a colour. Odd, even, very wide and very tall shapes
    // vary that relation.
    const PictureShape shapes[] = {{1600, 1200}, {1601, 1201}, {4001, 200}, {200, 5000}, {2500, 1999}};
    for (const PictureShape shape : shapes) {
        SCOPED_TRACE(std::to_string(shape.width) + "x" + std::to_string(shape.height));
        std::vector<Color24> chosen = choosePalette(stripes(shape.width, shape.height, colours), shape, 16);
        std::sort(chosen.begin(), chosen.end());
        EXPECT_EQ(chosen, wanted);
    }
}

TEST(ColourQuantiser, SamePictureSamePalette)
{
    std::vector<std::uint8_t> rgba;
    std::uint32_t noise = 7;
    for (int i = 0; i < 128 * 96; ++i) {
        // Unsigned arithmetic wraps at 2^32, so the fixed seed gives the same noise on every run.
        noise = noise * 1664525u + 1013904223u;
        rgba.insert(rgba.end(), {std::uint8_t(i % 128 * 2), std::uint8_t(i / 128 * 2 + (noise >> 29)), std::uint8_t(noise >> 24), 255});
    }
    const std::vector<Color24> first = choosePalette(rgba, {128, 96}, 16);
    EXPECT_LE(first.size(), 16u);
    EXPECT_GE(first.size(), 8u);
    for (int round = 0; round < 3; ++round)
        EXPECT_EQ(choosePalette(rgba, {128, 96}, 16), first);
}

TEST(ColourQuantiser, RefusesWhatItCannotTake)
{
    // These 64 bytes are exactly a 4x4 RGBA picture, so each call breaks one rule; 4x5 would need
    // 80. The empty picture does match its 0x0 shape and is still refused.
    const std::vector<std::uint8_t> rgba(4 * 4 * 4, 255);
    EXPECT_THROW(choosePalette(rgba, {4, 5}, 16), std::invalid_argument);
    EXPECT_THROW(choosePalette(rgba, {4, 4}, 1), std::invalid_argument);
    EXPECT_THROW(choosePalette(rgba, {4, 4}, 257), std::invalid_argument);
    EXPECT_THROW(choosePalette({}, {0, 0}, 16), std::invalid_argument);
}

}  // namespace
