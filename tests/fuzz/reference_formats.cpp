/*
 * Splits a colour into channels and 16-bit words in valuesOf, then does nothing but print them.
 * formatText picks one of six fixed layouts or hands the template to expandTemplate, which calls
 * replaceAll on the whole text once for each placeholder. The results depend on the arguments
 * alone, since no state is kept between calls.
 */
#include "reference_formats.h"

#include <cmath>
#include <cstdio>

namespace reference {

namespace {

// rgByte and gbByte are the high and low byte of word16, so word16 is rgByte * 256 + gbByte.
struct Values {
    int red, green, blue;
    int rgByte, gbByte, word16;
    int bgrWord16;         // red and blue exchanged
    int truncatedWord16;   // low bits dropped, as display libraries do
    int truncatedBgrWord16;
};

// The channel's percentage of full scale brought to `steps`, in single precision.
int scaled(int channel, int steps)
{
    // Channel 128 is 50.196 percent, which on 31 steps is 15.56 and rounds to 16. Channel 255
    // gives exactly 100 percent, so the result never exceeds `steps` and fits its bit field.
    const float percent = static_cast<float>(channel * 100.0 / 255.0);
    const float result = static_cast<float>(percent * steps / 100.0);
    return static_cast<int>(std::lround(result));
}

Values valuesOf(Color24 color)
{
    Values values{};
    // Red sits in the lowest byte. The last % 256 on blue discards whatever lies above bit 23.
    values.red = static_cast<int>(color % 256);
    values.green = static_cast<int>(color / 256 % 256);
    values.blue = static_cast<int>(color / 65536 % 256);
    // Multiplying by 2048 and 32 moves red up 11 bits and green up 5; the fields cannot overlap,
    // so adding them is enough. Red 255, green 128, blue 0 give 31 * 2048 + 32 * 32 = 64512, hence
    // rgByte 252 and gbByte 0.
    values.word16 = scaled(values.red, 31) * 2048 + scaled(values.green, 63) * 32 + scaled(values.blue, 31);
    values.rgByte = values.word16 / 256;
    values.gbByte = values.word16 % 256;
    values.bgrWord16 = scaled(values.blue, 31) * 2048 + scaled(values.green, 63) * 32 + scaled(values.red, 31);
    // Integer division never rounds up, so channel 7 becomes 0 here, while scaled(7, 31) gives 1.
    values.truncatedWord16 = values.red / 8 * 2048 + values.green / 4 * 32 + values.blue / 8;
    values.truncatedBgrWord16 = values.blue / 8 * 2048 + values.green / 4 * 32 + values.red / 8;
    return values;
}

std::string printed(const char* pattern, int value)
{
    // Room for any int in decimal with its sign and terminator; `pattern` must hold exactly one
    // int conversion.
    char text[16];
    std::snprintf(text, sizeof text, pattern, value);
    return text;
}

std::string decimal(int value) { return printed("%d", value); }
std::string hex2(int value) { return printed("%02X", value); }
std::string hex4(int value) { return printed("%04X", value); }

std::string hex6(const Values& values)
{
    return hex2(values.red) + hex2(values.green) + hex2(values.blue);
}

std::string triple(const Values& values)
{
    return decimal(values.red) + "," + decimal(values.green) + "," + decimal(values.blue);
}

}  // namespace

std::string replaceAll(const std::string& text, const std::string& wildcard, const std::string& replacement)
{
    // An empty wildcard would match everywhere without moving `at`, and the loop would never end.
    if (wildcard.empty())
        return text;
    std::string result;
    std::size_t at = 0;
    while (at < text.size()) {
        // Near the end compare sees only the shorter tail, which cannot equal the wildcard.
        // Matches are taken from the left and the inserted text is not scanned again: "aaa" with
        // "aa" replaced by "b" gives "ba".
        if (text.compare(at, wildcard.size(), wildcard) == 0) {
            result += replacement;
            at += wildcard.size();
        } else {
            result += text[at];
            at += 1;
        }
    }
    return result;
}

std::string expandTemplate(const std::string& templateText, Color24 color)
{
    const Values values = valuesOf(color);
    std::string text = templateText;
    // The order of these passes is part of the result, because a value put in by one can complete
    // a placeholder for a later one. With red 16, "[[R]bW]" becomes "[16bW]", which the word's
    // pass then replaces.
    text = replaceAll(text, "[R]", decimal(values.red));
    text = replaceAll(text, "[G]", decimal(values.green));
    text = replaceAll(text, "[B]", decimal(values.blue));
    text = replaceAll(text, "[RG16]", decimal(values.rgByte));
    text = replaceAll(text, "[GB16]", decimal(values.gbByte));
    text = replaceAll(text, "[16bW]", decimal(values.word16));
    text = replaceAll(text, "[H-R]", hex2(values.red));
    text = replaceAll(text, "[H-G]", hex2(values.green));
    text = replaceAll(text, "[H-B]", hex2(values.blue));
    text = replaceAll(text, "[H-16bW]", hex4(values.word16));
    text = replaceAll(text, "[H-RG16]", hex2(values.rgByte));
    text = replaceAll(text, "[H-GB16]", hex2(values.gbByte));
    // The word with its two bytes exchanged: FC00 is written as 00FC.
    text = replaceAll(text, "[H-16bS]", hex4(values.gbByte * 256 + values.rgByte));
    text = replaceAll(text, "[H-BGR16]", hex4(values.bgrWord16));
    text = replaceAll(text, "[H-T16bW]", hex4(values.truncatedWord16));
    const int truncatedHigh = values.truncatedWord16 / 256;
    const int truncatedLow = values.truncatedWord16 % 256;
    text = replaceAll(text, "[T16bW]", decimal(values.truncatedWord16));
    text = replaceAll(text, "[TRG16]", decimal(truncatedHigh));
    text = replaceAll(text, "[TGB16]", decimal(truncatedLow));
    text = replaceAll(text, "[H-TRG16]", hex2(truncatedHigh));
    text = replaceAll(text, "[H-TGB16]", hex2(truncatedLow));
    text = replaceAll(text, "[H-T16bS]", hex4(truncatedLow * 256 + truncatedHigh));
    text = replaceAll(text, "[H-TBGR16]", hex4(values.truncatedBgrWord16));
    return text;
}

std::string formatText(int format, Color24 color, const std::string& templateText)
{
    const Values values = valuesOf(color);
    switch (format) {
    case 0: return triple(values);
    case 1: return decimal(values.rgByte) + "," + decimal(values.gbByte);
    case 2: return decimal(values.word16);
    case 3: return hex6(values);
    case 4: return std::string("#") + hex6(values);
    case 5: return "TFT_RGBToColor16bit(" + triple(values) + ")";
    // Format 6 ends up here, the one case that reads the template.
    default: return expandTemplate(templateText, color);
    }
}

}  // namespace reference
