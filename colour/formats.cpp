#include "colour/formats.h"

#include <array>
#include <utility>

namespace {

std::string decimalTriple(const ColorReadout& readout)
{
    return decimalText(readout.red) + "," + decimalText(readout.green) + "," + decimalText(readout.blue);
}

// What the display libraries' color565() gives: low bits dropped, so 255,31,0 -> 0xF8E0
// where the rounded word is 0xF900.
int truncatedWord16(const ColorReadout& readout)
{
    return (readout.red >> 3) << 11 | (readout.green >> 2) << 5 | readout.blue >> 3;
}

// For panels wired blue-green-red: red and blue change places, 255,0,0 -> 0x001F.
int bgrWord16(const ColorReadout& readout)
{
    return readout.b5 << 11 | readout.g6 << 5 | readout.r5;
}

// The word as a little-endian buffer holds it, low byte first: 0xFC00 -> 0x00FC.
int swappedWord16(const ColorReadout& readout)
{
    return readout.gbByte << 8 | readout.rgByte;
}

}  // namespace

std::string formatText(OutputFormat format, const ColorReadout& readout, std::string_view templateText)
{
    switch (format) {
    case OutputFormat::Rgb: return decimalTriple(readout);
    case OutputFormat::Rgb16bit: return decimalText(readout.rgByte) + "," + decimalText(readout.gbByte);
    case OutputFormat::Word16: return decimalText(readout.word16);
    case OutputFormat::Hex: return readout.hex6;
    case OutputFormat::HexHash: return "#" + readout.hex6;
    case OutputFormat::TftMe: return "TFT_RGBToColor16bit(" + decimalTriple(readout) + ")";
    case OutputFormat::YourString: return expandTemplate(templateText, readout);
    }
    return {};
}

std::string expandTemplate(std::string_view templateText, const ColorReadout& readout)
{
    // The order matters: a replacement can complete a later wildcard with the text around it.
    const std::array<std::pair<std::string_view, std::string>, 15> steps{{
        {"[R]", decimalText(readout.red)},
        {"[G]", decimalText(readout.green)},
        {"[B]", decimalText(readout.blue)},
        {"[RG16]", decimalText(readout.rgByte)},
        {"[GB16]", decimalText(readout.gbByte)},
        {"[16bW]", decimalText(readout.word16)},
        {"[H-R]", readout.hexRed},
        {"[H-G]", readout.hexGreen},
        {"[H-B]", readout.hexBlue},
        {"[H-16bW]", hexText(readout.word16, 4)},
        {"[H-RG16]", hexText(readout.rgByte, 2)},
        {"[H-GB16]", hexText(readout.gbByte, 2)},
        {"[H-16bS]", hexText(swappedWord16(readout), 4)},
        {"[H-BGR16]", hexText(bgrWord16(readout), 4)},
        {"[H-T16bW]", hexText(truncatedWord16(readout), 4)},
    }};
    std::string text(templateText);
    for (const auto& [wildcard, replacement] : steps)
        text = replaceAll(text, wildcard, replacement);
    return text;
}

std::string replaceAll(std::string_view text, std::string_view wildcard, std::string_view replacement)
{
    if (wildcard.empty())
        return std::string(text);
    std::string result;
    result.reserve(text.size());
    std::size_t position = 0;
    for (auto match = text.find(wildcard); match != std::string_view::npos;
         match = text.find(wildcard, position)) {
        result.append(text.substr(position, match - position));
        result.append(replacement);
        position = match + wildcard.size();
    }
    result.append(text.substr(position));
    return result;
}
