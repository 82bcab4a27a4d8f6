#include "colour/readout.h"

#include "colour/rgb565.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cstdint>
#include <limits>
#include <string_view>

ReadoutNumbers computeReadoutNumbers(Color24 color)
{
    ReadoutNumbers numbers;
    numbers.red = redOf(color);
    numbers.green = greenOf(color);
    numbers.blue = blueOf(color);
    numbers.word16 = rgb565Word(color, WordRounding::Nearest);
    numbers.rgByte = numbers.word16 >> 8;
    numbers.gbByte = numbers.word16 & 0xFF;
    return numbers;
}

ReadoutNumbers numbersOf(const ColorReadout& readout)
{
    return {readout.red, readout.green, readout.blue, readout.rgByte, readout.gbByte, readout.word16};
}

ColorReadout computeReadout(Color24 color)
{
    ColorReadout readout;
    readout.red = redOf(color);
    readout.green = greenOf(color);
    readout.blue = blueOf(color);

    // Red first in the text, although Color24 keeps red in the low byte.
    appendHexText(readout.hex6, readout.red << 16 | readout.green << 8 | readout.blue, 6);
    readout.hexRed.assign(readout.hex6, 0, 2);
    readout.hexGreen.assign(readout.hex6, 2, 2);
    readout.hexBlue.assign(readout.hex6, 4, 2);

    readout.r5 = narrowChannel(readout.red, 31, WordRounding::Nearest);
    readout.g6 = narrowChannel(readout.green, 63, WordRounding::Nearest);
    readout.b5 = narrowChannel(readout.blue, 31, WordRounding::Nearest);

    readout.rgByte = readout.r5 * 8 + readout.g6 / 8;
    readout.gbByte = readout.g6 % 8 * 32 + readout.b5;
    readout.word16 = readout.rgByte * 256 + readout.gbByte;
    return readout;
}

std::string decimalText(int value)
{
    std::string text;
    appendDecimalText(text, value);
    return text;
}

std::string hexText(int value, int width)
{
    std::string text;
    appendHexText(text, value, width);
    return text;
}

namespace {

// Digits a value needs, at least one; a width always covers it where the texts use one, so
// the count is the same for every value and the loop that writes them predictable.
std::size_t hexDigitCount(std::uint64_t bits, int width)
{
    const auto needed = std::max<std::size_t>(1, (static_cast<std::size_t>(std::bit_width(bits)) + 3) / 4);
    return std::max(needed, static_cast<std::size_t>(std::clamp(width, 0, static_cast<int>(LongestHexText))));
}

void writeHexDigits(char* at, std::uint64_t bits, std::size_t count)
{
    constexpr std::string_view digits = "0123456789ABCDEF";
    for (std::size_t digit = 0; digit < count; ++digit)
        at[count - 1 - digit] = digits[bits >> (4 * digit) & 0xF];
}

}  // namespace

void appendDecimalText(std::string& text, int value)
{
    char digits[LongestDecimalText];
    text.append(digits, writeDecimalText(digits, value));
}

void appendHexText(std::string& text, int value, int width)
{
    const auto bits = static_cast<std::uint64_t>(static_cast<unsigned>(value));
    const std::size_t count = hexDigitCount(bits, width);
    // Written where they go: digits built in a buffer and then copied as one word would
    // stall the copy on the byte-wise stores.
    const std::size_t start = text.size();
    text.resize(start + count);
    writeHexDigits(text.data() + start, bits, count);
}

char* writeDecimalText(char* at, int value)
{
    static_assert(LongestDecimalText == std::numeric_limits<int>::digits10 + 2);   // "-2147483648"
    return std::to_chars(at, at + LongestDecimalText, value).ptr;
}

char* writeHexText(char* at, int value, int width)
{
    const auto bits = static_cast<std::uint64_t>(static_cast<unsigned>(value));
    const std::size_t count = hexDigitCount(bits, width);
    writeHexDigits(at, bits, count);
    return at + count;
}
