#include "convert/palette_file.h"

#include <array>
#include <utility>

namespace {

constexpr unsigned MaximumChannel = 255;
constexpr std::size_t LongestChannel = 3;

bool isBlank(char c) { return c == ' ' || c == '\t'; }

// ":root {", ".theme-dark {", "}": the rule around CSS custom properties.
bool isCssRuleLine(std::string_view text) { return text.ends_with('{') || text == "}"; }

bool isGimpHeaderLine(std::string_view text) { return text.starts_with("Name:") || text.starts_with("Columns:"); }

// The next run of decimal digits and the blanks after it; false when `text` opens with none.
bool takeChannel(std::string_view& text, unsigned& value, bool& inRange)
{
    std::size_t digits = 0;
    value = 0;
    for (; digits < text.size() && text[digits] >= '0' && text[digits] <= '9'; ++digits)
        if (digits < LongestChannel)
            value = value * 10 + static_cast<unsigned>(text[digits] - '0');
    if (digits == 0 || (digits < text.size() && !isBlank(text[digits])))
        return false;
    inRange = inRange && digits <= LongestChannel && value <= MaximumChannel;
    text = trimBlanks(text.substr(digits));
    return true;
}

// "  8   8   8\tgrey3": three channels, then the name, which may hold blanks. Nothing when
// the line does not open with three numbers.
std::optional<LineInput> readGimpColour(std::string_view text)
{
    std::string_view rest = text;
    std::array<unsigned, 3> channels{};
    bool inRange = true;
    for (unsigned& channel : channels)
        if (!takeChannel(rest, channel, inRange))
            return std::nullopt;
    const std::string_view colourText = trimBlanks(text.substr(0, text.size() - rest.size()));
    if (!inRange)   // refused without its name, which comes after the colour here
        return LineInput{{0, InputProblem::ChannelRange}, {}, colourText};
    return LineInput{{makeColor24(channels[0], channels[1], channels[2])}, rest, colourText};
}

}  // namespace

std::optional<LineInput> PaletteFile::read(std::string_view text)
{
    // Most lines of a long list are a colour alone, which none of the file's other forms is
    // (a GIMP line's channels stand apart by blanks only): read once, looked at no further.
    const ColourInput whole = parseColourInput(text);
    const bool first = std::exchange(firstLine, false);
    if (whole.accepted())
        return LineInput{whole, {}, text};
    if (first && text == "GIMP Palette") {
        gimp = true;
        return std::nullopt;
    }
    if (gimp && isGimpHeaderLine(text))
        return std::nullopt;
    if (gimp)
        if (std::optional<LineInput> channels = readGimpColour(text))
            return channels;
    const LineInput input = readLineInput(text, whole);
    // None of these reads as a colour, so a line of colours is never looked at for them.
    if (!input.colour.accepted() && (isComment(text) || (!gimp && isCssRuleLine(text))))
        return std::nullopt;
    return input;
}
