// A colour and its 16-bit RGB565 word, both ways: red in bits 11-15, green 5-10, blue 0-4.
// Pure arithmetic; the texts of a word live in readout.h and formats.h.
#pragma once

#include "colour/color24.h"

enum class WordRounding {
    Nearest,   // each channel to the nearest step, as the picker's readout: 255,31,0 -> 0xF900
    Truncate,  // low bits dropped, as the display libraries' color565(): 255,31,0 -> 0xF8E0
};

// 0-255 to 0-`maximum` (31 or 63): (maximum * value + 127) / 255 rounds, value >> bits truncates.
constexpr int narrowChannel(int value, int maximum, WordRounding rounding)
{
    if (rounding == WordRounding::Truncate)
        return maximum == 63 ? value >> 2 : value >> 3;
    return (maximum * value + 127) / 255;
}

constexpr int rgb565Word(Color24 colour, WordRounding rounding)
{
    return narrowChannel(redOf(colour), 31, rounding) << 11 | narrowChannel(greenOf(colour), 63, rounding) << 5 |
           narrowChannel(blueOf(colour), 31, rounding);
}

// A channel of `bits` back to 8 bits by repeating its bits from the top, as the X server,
// ffmpeg and the display libraries widen it: 5 bits 3 -> 24, 31 -> 255; 6 bits 32 -> 130.
// A channel wider than 8 bits keeps its top 8.
constexpr int widenChannel(unsigned value, int bits)
{
    if (bits <= 0)
        return 0;
    unsigned repeated = 0;
    int filled = 0;
    for (; filled < 8; filled += bits)
        repeated = repeated << bits | value;
    return static_cast<int>(repeated >> (filled - 8));
}

// 0xF800 -> (255, 0, 0); 0x0003 -> (0, 0, 24); 0x0841 -> (8, 8, 8).
constexpr Color24 widenRgb565(unsigned word)
{
    return makeColor24(widenChannel(word >> 11 & 0x1F, 5), widenChannel(word >> 5 & 0x3F, 6),
                       widenChannel(word & 0x1F, 5));
}

static_assert(widenRgb565(0x0003) == makeColor24(0, 0, 24));
static_assert(widenRgb565(0xFFFF) == makeColor24(255, 255, 255));
