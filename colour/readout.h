// Every value the readout shows and the clipboard formats use, derived from one
// colour. Pure: standard headers only; nothing here touches a control.
#pragma once

#include "colour/color24.h"

#include <cstddef>
#include <string>

// The readout's numbers without its texts: all a wildcard's value is made from, cheap
// enough to compute for every line of a long input.
struct ReadoutNumbers {
    int red = 0;
    int green = 0;
    int blue = 0;
    int rgByte = 0;        // high byte of the RGB565 word
    int gbByte = 0;        // low byte
    int word16 = 0;        // r5 * 2048 + g6 * 32 + b5
};

struct ColorReadout {
    int red = 0;
    int green = 0;
    int blue = 0;
    std::string hex6;      // "FF8000": red first, upper case, six digits
    std::string hexRed;    // two digits each
    std::string hexGreen;
    std::string hexBlue;
    int r5 = 0;            // channels scaled by rounding: 0-31, 0-63, 0-31
    int g6 = 0;
    int b5 = 0;
    int rgByte = 0;        // high byte of the RGB565 word
    int gbByte = 0;        // low byte
    int word16 = 0;        // r5 * 2048 + g6 * 32 + b5

    bool operator==(const ColorReadout&) const = default;
};

// Bits 24-31 of `color` are ignored.
ColorReadout computeReadout(Color24 color);
ReadoutNumbers computeReadoutNumbers(Color24 color);
ReadoutNumbers numbersOf(const ColorReadout& readout);

// Plain decimal digits: no sign, no leading zeros, no grouping; 0 gives "0".
std::string decimalText(int value);

// Upper-case hexadecimal left-padded with '0' to `width` digits.
std::string hexText(int value, int width);

// The same two texts appended to `text`, for callers that build one text from many values.
void appendDecimalText(std::string& text, int value);
void appendHexText(std::string& text, int value, int width);

// The same two texts written at `at`, which has room for them (11 bytes for any decimal,
// 16 for any hexadecimal); returns where they end. For a text built in place, a line at a time.
inline constexpr std::size_t LongestDecimalText = 11;
inline constexpr std::size_t LongestHexText = 16;
char* writeDecimalText(char* at, int value);
char* writeHexText(char* at, int value, int width);
