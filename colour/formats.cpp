#include "colour/formats.h"

#include <array>
#include <utility>

namespace {

std::string decimalTriple(const ColorReadout& readout)
{
    return decimalText(readout.red) + "," + decimalText(readout.green) + "," + decimalText(readout.blue);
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
    const std::array<std::pair<std::string_view, std::string>, 9> steps{{
        {"[R]", decimalText(readout.red)},
        {"[G]", decimalText(readout.green)},
        {"[B]", decimalText(readout.blue)},
        {"[RG16]", decimalText(readout.rgByte)},
        {"[GB16]", decimalText(readout.gbByte)},
        {"[16bW]", decimalText(readout.word16)},
        {"[H-R]", readout.hexRed},
        {"[H-G]", readout.hexGreen},
        {"[H-B]", readout.hexBlue},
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
