// Widening a colour channel of a few bits back to 8 bits, as a display shows it: an RGB565
// word, or a pixel of a 16-bit screen. The exact inverse of the readout's rounding, so a
// word widened and scaled down again is the same word. Pure arithmetic.
#pragma once

#include "colour/color24.h"

// `value` of 0..`maximum` (31 for 5 bits, 63 for 6) to 0-255, rounded to nearest:
// (value * 255 + maximum / 2) / maximum, so 5 bits: 16 -> 132, 6 bits: 32 -> 130.
constexpr int expandChannel(unsigned value, unsigned maximum)
{
    return maximum == 0 ? 0 : static_cast<int>((value * 255 + maximum / 2) / maximum);
}

// 0xF800 -> (255, 0, 0); 0x0841 -> (8, 8, 8): red in bits 11-15, green 5-10, blue 0-4.
constexpr Color24 colourOfWord(unsigned word)
{
    return makeColor24(expandChannel(word >> 11 & 0x1F, 31), expandChannel(word >> 5 & 0x3F, 63),
                       expandChannel(word & 0x1F, 31));
}
