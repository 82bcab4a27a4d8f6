#include "colour/rgb565.h"

#include "colour/readout.h"

#include <gtest/gtest.h>

TEST(Rgb565Test, WideningRepeatsTheTopBitsAsTheLibrariesDo)
{
    // The formula ffmpeg's rgb565 reader, TFT_eSPI's color16to24() and LovyanGFX's R8() use,
    // written out once per channel width; the X server's 16-bit colormap answers the same.
    for (unsigned value = 0; value < 32; ++value) {
        SCOPED_TRACE(value);
        EXPECT_EQ(widenChannel(value, 5), static_cast<int>(value << 3 | value >> 2));
    }
    for (unsigned value = 0; value < 64; ++value) {
        SCOPED_TRACE(value);
        EXPECT_EQ(widenChannel(value, 6), static_cast<int>(value << 2 | value >> 4));
    }
    // A 16-bit Xvfb's colormap: pixel 0x0003 is (0, 0, 24), 0x8410 (132, 130, 132).
    EXPECT_EQ(widenRgb565(0x0003), makeColor24(0, 0, 24));
    EXPECT_EQ(widenRgb565(0x8410), makeColor24(132, 130, 132));
    EXPECT_EQ(widenRgb565(0xF800), makeColor24(255, 0, 0));
}

TEST(Rgb565Test, EveryWordWidenedAndNarrowedAgainIsTheSameWordEitherWay)
{
    for (unsigned word = 0; word <= 0xFFFF; ++word) {
        const Color24 colour = widenRgb565(word);
        for (WordRounding rounding : {WordRounding::Nearest, WordRounding::Truncate}) {
            if (rgb565Word(colour, rounding) != static_cast<int>(word))
                FAIL() << "word " << word << " comes back as " << rgb565Word(colour, rounding);
        }
    }
}

TEST(Rgb565Test, TheNearestWordIsTheReadoutsWord)
{
    // Hand-worked: 255,31,0 rounds green 31 * 63 / 255 = 7.66 up to 8 (0xF900) and truncates
    // it to 31 >> 2 = 7 (0xF8E0); 5 on five bits is 0.6 of a step: 1 rounded, 0 truncated.
    struct Case { Color24 colour; int nearest; int truncated; };
    const Case cases[] = {
        {makeColor24(255, 31, 0), 0xF900, 0xF8E0},
        {makeColor24(5, 0, 0), 0x0800, 0x0000},
        {makeColor24(255, 255, 255), 0xFFFF, 0xFFFF},
        {makeColor24(0, 0, 0), 0x0000, 0x0000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.colour);
        EXPECT_EQ(rgb565Word(c.colour, WordRounding::Nearest), c.nearest);
        EXPECT_EQ(rgb565Word(c.colour, WordRounding::Truncate), c.truncated);
    }
    for (Color24 grey = 0; grey < 256; ++grey) {
        const Color24 colour = makeColor24(grey, grey, grey);
        EXPECT_EQ(rgb565Word(colour, WordRounding::Nearest), computeReadout(colour).word16);
    }
}
