// Channel levels of 1-8 bits: the same levels as the RGB565 words for 5 and 6 bits, the
// rounding and truncating formulas for every bit count, widening back, and grey as Pillow.
#include "picture/pixels/channel_levels.h"

#include <gtest/gtest.h>

#include <cmath>

TEST(ChannelLevelsTest, FiveAndSixBitsGiveTheWordsLevels)
{
    for (WordRounding rounding : {WordRounding::Nearest, WordRounding::Truncate})
        for (std::uint32_t value = 0; value < 256; ++value) {
            SCOPED_TRACE(value);
            EXPECT_EQ(quantiseChannel(value, 5, rounding), static_cast<std::uint32_t>(narrowChannel(value, 31, rounding)));
            EXPECT_EQ(quantiseChannel(value, 6, rounding), static_cast<std::uint32_t>(narrowChannel(value, 63, rounding)));
        }
}

TEST(ChannelLevelsTest, EveryBitCountRoundsToTheNearestLevelOrDropsTheLowBits)
{
    for (int bits = 1; bits <= 8; ++bits)
        for (std::uint32_t value = 0; value < 256; ++value) {
            SCOPED_TRACE(testing::Message() << bits << " bits, " << value);
            const double highest = (1 << bits) - 1;
            EXPECT_EQ(quantiseChannel(value, bits, WordRounding::Nearest), std::lround(value * highest / 255));
            EXPECT_EQ(quantiseChannel(value, bits, WordRounding::Truncate), value >> (8 - bits));
        }
}

TEST(ChannelLevelsTest, HandWorkedLevels)
{
    struct Case {
        std::uint32_t value;
        int bits;
        std::uint32_t nearest;
        std::uint32_t truncated;
    };
    // 1 bit: the step at 127.5; 2 bits: levels 0, 85, 170, 255 with edges at 42.5, 127.5, 212.5.
    constexpr Case Cases[] = {
        {127, 1, 0, 0}, {128, 1, 1, 1}, {255, 1, 1, 1},
        {42, 2, 0, 0}, {43, 2, 1, 0}, {127, 2, 1, 1}, {128, 2, 2, 2}, {212, 2, 2, 3}, {213, 2, 3, 3},
        {8, 4, 0, 0}, {9, 4, 1, 0}, {255, 4, 15, 15}, {200, 3, 5, 6}, {254, 7, 127, 127}, {1, 7, 0, 0}, {2, 7, 1, 1},
        {77, 8, 77, 77},
    };
    for (const Case& c : Cases) {
        SCOPED_TRACE(testing::Message() << c.bits << " bits, " << c.value);
        EXPECT_EQ(quantiseChannel(c.value, c.bits, WordRounding::Nearest), c.nearest);
        EXPECT_EQ(quantiseChannel(c.value, c.bits, WordRounding::Truncate), c.truncated);
    }
}

TEST(ChannelLevelsTest, WideningRepeatsTheBitsAndOnlyFiveAndSixBitsMissTheNearestValue)
{
    // Hand-worked: 1 bit 0/255, 2 bits x * 85, 3 bits 4 -> 100 100 10 = 146, 4 bits x * 17.
    EXPECT_EQ(widenChannel(1, 1), 255);
    EXPECT_EQ(widenChannel(2, 2), 170);
    EXPECT_EQ(widenChannel(4, 3), 146);
    EXPECT_EQ(widenChannel(9, 4), 153);
    EXPECT_EQ(widenChannel(100, 7), 201);
    // Repeating the bits lands on round(level * 255 / (2^n - 1)) for every level of 1, 2, 3, 4,
    // 7 and 8 bits; for 5 and 6 bits it is one off for a few levels (5 bits: 3, 7, 24, 28).
    constexpr int Misses[9] = {0, 0, 0, 0, 0, 4, 10, 0, 0};
    for (int bits = 1; bits <= 8; ++bits) {
        SCOPED_TRACE(testing::Message() << bits << " bits");
        const int highest = (1 << bits) - 1;
        int misses = 0;
        for (int level = 0; level <= highest; ++level) {
            const long nearest = std::lround(level * 255.0 / highest);
            EXPECT_LE(std::abs(widenChannel(level, bits) - nearest), 1) << level;
            misses += widenChannel(level, bits) != nearest;
        }
        EXPECT_EQ(misses, Misses[bits]);
    }
    EXPECT_EQ(widenChannel(3, 5), 24);   // 3 * 255 / 31 = 24.68
}

TEST(ChannelLevelsTest, WideningAndQuantisingAgainGivesTheSameLevel)
{
    for (int bits = 1; bits <= 8; ++bits)
        for (std::uint32_t level = 0; level < (1u << bits); ++level) {
            SCOPED_TRACE(testing::Message() << bits << " bits, " << level);
            const auto widened = static_cast<std::uint32_t>(widenChannel(level, bits));
            EXPECT_EQ(quantiseChannel(widened, bits, WordRounding::Nearest), level);
            EXPECT_EQ(quantiseChannel(widened, bits, WordRounding::Truncate), level);
        }
}

TEST(ChannelLevelsTest, GreyIsPillowsLuminance)
{
    // Pillow 9.4's Image.new("RGB", (1, 1), colour).convert("L").getpixel((0, 0)). The last
    // three are colours where (299 R + 587 G + 114 B + 500) / 1000 gives one more or less.
    struct Case {
        std::uint32_t red, green, blue, grey;
    };
    constexpr Case Cases[] = {
        {255, 0, 0, 76}, {0, 255, 0, 150}, {0, 0, 255, 29}, {255, 255, 255, 255}, {0, 0, 0, 0},
        {128, 128, 128, 128}, {1, 2, 3, 2}, {200, 100, 50, 124}, {17, 240, 99, 157}, {255, 255, 0, 226},
        {0, 255, 255, 179}, {255, 0, 255, 105}, {10, 20, 30, 18}, {250, 3, 130, 91}, {64, 191, 33, 135},
        {56, 44, 52, 48}, {105, 55, 130, 78}, {154, 66, 208, 108},
    };
    for (const Case& c : Cases) {
        SCOPED_TRACE(testing::Message() << c.red << "," << c.green << "," << c.blue);
        EXPECT_EQ(luminance(c.red, c.green, c.blue), c.grey);
    }
}
