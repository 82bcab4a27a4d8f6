#include "colour/readout.h"

#include <string_view>

namespace {

// Rounds to the nearest step instead of dropping low bits: on 5 bits 5 -> 1 and 248 -> 30.
constexpr int scaleChannel(int value, int maximum) { return (maximum * value + 127) / 255; }

}  // namespace

ColorReadout computeReadout(Color24 color)
{
    ColorReadout readout;
    readout.red = redOf(color);
    readout.green = greenOf(color);
    readout.blue = blueOf(color);

    // Red first in the text, although Color24 keeps red in the low byte.
    readout.hexRed = hexText(readout.red, 2);
    readout.hexGreen = hexText(readout.green, 2);
    readout.hexBlue = hexText(readout.blue, 2);
    readout.hex6 = readout.hexRed + readout.hexGreen + readout.hexBlue;   // the 24-bit value in six digits

    readout.r5 = scaleChannel(readout.red, 31);
    readout.g6 = scaleChannel(readout.green, 63);
    readout.b5 = scaleChannel(readout.blue, 31);

    readout.rgByte = readout.r5 * 8 + readout.g6 / 8;
    readout.gbByte = readout.g6 % 8 * 32 + readout.b5;
    readout.word16 = readout.rgByte * 256 + readout.gbByte;
    return readout;
}

std::string decimalText(int value)
{
    return std::to_string(value);
}

std::string hexText(int value, int width)
{
    constexpr std::string_view digits = "0123456789ABCDEF";
    char text[16];   // every digit of the largest value, and the padding of any width used
    auto remaining = static_cast<unsigned>(value);
    std::size_t start = sizeof text;
    do {
        text[--start] = digits[remaining % 16];
        remaining /= 16;
    } while (remaining != 0);
    while (start > 0 && sizeof text - start < static_cast<std::size_t>(width))
        text[--start] = '0';
    return std::string(text + start, sizeof text - start);
}
