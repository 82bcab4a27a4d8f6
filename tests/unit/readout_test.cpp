/*
 * Holds computeReadout to its arithmetic from several sides: an integer formula and a
 * floating-point one over the whole channel range, hand-worked colours, and lists of the exact
 * values at which a scaled channel steps up. The colours go in as Color24 numbers, nearly all
 * built by makeColor24, and the fields of the returned ColorReadout are compared one by one or as
 * a whole. The two text helpers, hexText and decimalText, get small tables of their own. No test
 * leaves state behind, so they can run in any order.
 */
#include "colour/readout.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>
#include <vector>

namespace {

// The channel's percentage of full scale brought to `maximum`, evaluated left to right
// in floating point, kept as a float and rounded: the defining form of the scaling.
int percentScaled(int value, int maximum)
{
    // For 128 on a scale to 63 this gives 50.196 percent, then 31.62, which rounds to 32. A result
    // exactly halfway between two integers cannot occur, because 255 is odd, so the way lround
    // treats halves does not matter here.
    const auto scaled = static_cast<float>(value * 100.0 / 255.0 * maximum / 100.0);
    return static_cast<int>(std::lround(scaled));
}

// Two independent formulas must agree with the readout, so a slip in one of them shows up as a
// disagreement with the other.
TEST(ReadoutTest, EveryChannelValueScalesByTheIntegerAndThePercentageForm)
{
    for (int value = 0; value <= 255; ++value) {
        SCOPED_TRACE("channel value " + std::to_string(value));
        const ColorReadout red = computeReadout(makeColor24(value, 0, 0));
        const ColorReadout green = computeReadout(makeColor24(0, value, 0));
        const ColorReadout blue = computeReadout(makeColor24(0, 0, value));

        // Adding 127 before the division by 255 turns truncation into rounding to nearest: 128
        // gives (3968 + 127) / 255 = 16, while 127 gives (3937 + 127) / 255 = 15.
        EXPECT_EQ(red.r5, (31 * value + 127) / 255);
        EXPECT_EQ(red.r5, percentScaled(value, 31));
        EXPECT_EQ(green.g6, (63 * value + 127) / 255);
        EXPECT_EQ(green.g6, percentScaled(value, 63));
        EXPECT_EQ(blue.b5, (31 * value + 127) / 255);
        EXPECT_EQ(blue.b5, percentScaled(value, 31));

        // Each channel lands in its own field and nowhere else.
        EXPECT_EQ(red.red, value);
        // One sum checks four fields at once; it stands for four zeros as long as no field is
        // negative.
        EXPECT_EQ(red.green + red.blue + red.g6 + red.b5, 0);
        EXPECT_EQ(green.green, value);
        EXPECT_EQ(green.red + green.blue + green.r5 + green.b5, 0);
        EXPECT_EQ(blue.blue, value);
        EXPECT_EQ(blue.red + blue.green + blue.r5 + blue.g6, 0);

        // Red fills the top five bits of the word, green the six below it and blue the lowest
        // five, hence the factors 2048, 32 and 1. With the other two channels at 0, the product is
        // the whole word.
        EXPECT_EQ(red.word16, red.r5 * 2048);
        EXPECT_EQ(green.word16, green.g6 * 32);
        EXPECT_EQ(blue.word16, blue.b5);
    }
}

TEST(ReadoutTest, WorkedValues)
{
    // The last three numbers of a row follow from r5, g6 and b5. For mid grey, 15, 31 and 15,
    // rgByte is 15 * 8 + 31 / 8 = 123, gbByte is (31 % 8) * 32 + 15 = 239, and word16 is the first
    // byte times 256 plus the second.
    struct Case {
        const char* name;
        int red, green, blue;
        const char* hex6;
        const char* hexRed;
        const char* hexGreen;
        const char* hexBlue;
        int r5, g6, b5, rgByte, gbByte, word16;
    };
    // Reference values worked out by hand; every colour is a palette colour.
    const Case cases[] = {
        {"white", 255, 255, 255, "FFFFFF", "FF", "FF", "FF", 31, 63, 31, 255, 255, 65535},
        {"black", 0, 0, 0, "000000", "00", "00", "00", 0, 0, 0, 0, 0, 0},
        {"pure red", 255, 0, 0, "FF0000", "FF", "00", "00", 31, 0, 0, 248, 0, 248 * 256},
        {"pure green", 0, 255, 0, "00FF00", "00", "FF", "00", 0, 63, 0, 7, 224, 7 * 256 + 224},
        {"pure blue", 0, 0, 255, "0000FF", "00", "00", "FF", 0, 0, 31, 0, 31, 31},
        {"orange", 255, 128, 0, "FF8000", "FF", "80", "00", 31, 32, 0, 252, 0, 252 * 256},
        {"dark brown", 26, 13, 0, "1A0D00", "1A", "0D", "00", 3, 3, 0, 24, 96, 24 * 256 + 96},
        {"mid grey", 125, 125, 125, "7D7D7D", "7D", "7D", "7D", 15, 31, 15, 123, 239, 123 * 256 + 239},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ColorReadout readout = computeReadout(makeColor24(c.red, c.green, c.blue));
        EXPECT_EQ(readout.red, c.red);
        EXPECT_EQ(readout.green, c.green);
        EXPECT_EQ(readout.blue, c.blue);
        EXPECT_EQ(readout.hex6, c.hex6);
        EXPECT_EQ(readout.hexRed, c.hexRed);
        EXPECT_EQ(readout.hexGreen, c.hexGreen);
        EXPECT_EQ(readout.hexBlue, c.hexBlue);
        EXPECT_EQ(readout.r5, c.r5);
        EXPECT_EQ(readout.g6, c.g6);
        EXPECT_EQ(readout.b5, c.b5);
        EXPECT_EQ(readout.rgByte, c.rgByte);
        EXPECT_EQ(readout.gbByte, c.gbByte);
        EXPECT_EQ(readout.word16, c.word16);
    }
}

// The channel values at which the 5-bit result first reaches 1, 2, ... 31, listed by hand.
constexpr std::array<int, 31> FiveBitSteps = {
    5, 13, 21, 29, 38, 46, 54, 62, 70, 79, 87, 95, 103, 112, 120, 128,
    136, 144, 153, 161, 169, 177, 186, 194, 202, 210, 218, 227, 235, 243, 251,
};

// Testing the value just before each step and the step itself pins the whole scale, since the
// result has to change exactly there. For 16 the crossing lies at 15.5 * 255 / 31 = 127.5, so 128
// is the first value that reaches it.
TEST(ReadoutTest, FiveBitScaleStepsWhereRoundingCrossesAHalf)
{
    for (int n = 1; n <= 31; ++n) {
        // The list starts with the step to 1, so result n sits at index n - 1. Red and blue carry
        // the same value because both use the five-bit scale.
        const int step = FiveBitSteps[n - 1];
        SCOPED_TRACE("r5/b5 = " + std::to_string(n) + " from " + std::to_string(step));
        EXPECT_EQ(computeReadout(makeColor24(step - 1, 0, step - 1)).r5, n - 1);
        EXPECT_EQ(computeReadout(makeColor24(step, 0, step)).r5, n);
        EXPECT_EQ(computeReadout(makeColor24(step - 1, 0, step - 1)).b5, n - 1);
        EXPECT_EQ(computeReadout(makeColor24(step, 0, step)).b5, n);
    }
}

TEST(ReadoutTest, SixBitScaleStepsAtFourNMinusOneThenFourNThenFourNPlusOne)
{
    for (int n = 1; n <= 63; ++n) {
        // One green step is 255 / 63 = 4.048 wide, so the thresholds drift slowly away from
        // multiples of four. Step 21 starts at 83, step 22 at 88 and step 43 at 173, each the
        // first integer above (n - 0.5) * 255 / 63.
        const int step = n <= 21 ? 4 * n - 1 : n <= 42 ? 4 * n : 4 * n + 1;
        SCOPED_TRACE("g6 = " + std::to_string(n) + " from " + std::to_string(step));
        EXPECT_EQ(computeReadout(makeColor24(0, step - 1, 0)).g6, n - 1);
        EXPECT_EQ(computeReadout(makeColor24(0, step, 0)).g6, n);
    }
}

TEST(ReadoutTest, RoundingDiffersFromDroppingLowBitsFor52And42Values)
{
    int fiveBitDifferences = 0;
    int sixBitDifferences = 0;
    for (int value = 0; value <= 255; ++value) {
        const ColorReadout readout = computeReadout(makeColor24(value, value, value));
        // The shift binds tighter than the comparison, and the resulting bool adds 0 or 1 to the
        // count.
        fiveBitDifferences += readout.r5 != value >> 3;
        sixBitDifferences += readout.g6 != value >> 2;
    }
    EXPECT_EQ(fiveBitDifferences, 52);
    EXPECT_EQ(sixBitDifferences, 42);
    // The two methods differ in both directions: 5 rounds up to 1 where 5 >> 3 is 0, and 248
    // rounds to 30 where 248 >> 3 is 31.
    EXPECT_EQ(computeReadout(makeColor24(5, 0, 0)).r5, 1);
    EXPECT_EQ(computeReadout(makeColor24(248, 0, 0)).r5, 30);
}

TEST(ReadoutTest, HexTextIsUpperCaseAndPaddedToItsWidth)
{
    struct Case {
        int value;
        int width;
        const char* text;
    };
    // The width is reached with leading zeros, and zero itself still gives a digit at width 1.
    const Case cases[] = {
        {0, 2, "00"},       {10, 2, "0A"},          {0x0D, 2, "0D"},          {255, 2, "FF"},
        {0, 6, "000000"},   {0x00FF00, 6, "00FF00"}, {0xABCDEF, 6, "ABCDEF"}, {0x1A0D00, 6, "1A0D00"},
        {0, 1, "0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(hexText(c.value, c.width), c.text);
    }
}

TEST(ReadoutTest, DecimalTextIsPlainDigits)
{
    struct Case {
        int value;
        const char* text;
    };
    // 1000 and 65535 would reveal a thousands separator.
    const Case cases[] = {{0, "0"}, {7, "7"}, {100, "100"}, {1000, "1000"}, {65535, "65535"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(decimalText(c.value), c.text);
    }
}

TEST(ReadoutTest, BitsAboveBlueAreIgnored)
{
    const std::vector<Color24> colors = {0x000000, 0xFFFFFF, 0x0080FF, 0x7D7D7D, 0x000D1A};
    for (const Color24 color : colors)
        for (const Color24 highByte : {0x01000000u, 0x80000000u, 0xFF000000u}) {
            // std::hex makes the trace show the colour in the notation of the table above.
            SCOPED_TRACE(::testing::Message() << std::hex << (color | highByte));
            // Comparing whole readouts covers the text fields too, so a high byte leaking into
            // hex6 would fail here as well.
            EXPECT_EQ(computeReadout(color | highByte), computeReadout(color));
        }
}

TEST(ReadoutTest, ChannelsReadRedFromTheLowByte)
{
    // Color24 0x0080FF is red 255, green 128, blue 0: orange, shown red first.
    const ColorReadout readout = computeReadout(0x0080FF);
    EXPECT_EQ(readout.red, 255);
    EXPECT_EQ(readout.green, 128);
    EXPECT_EQ(readout.blue, 0);
    EXPECT_EQ(readout.hex6, "FF8000");
}

}  // namespace
