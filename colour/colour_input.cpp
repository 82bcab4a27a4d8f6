#include "colour/colour_input.h"

#include "colour/rgb565.h"

#include <algorithm>
#include <array>
#include <optional>

namespace {

constexpr unsigned MaximumWord = 0xFFFF;
constexpr unsigned MaximumChannel = 255;
constexpr std::size_t ColourHexDigits = 6;
constexpr std::size_t WordHexDigits = 4;
constexpr std::size_t LongestDecimalWord = 5;   // "65535"; six digits read as RRGGBB
constexpr std::size_t LongestDecimalChannel = 3;

// The value of each hex digit, -1 for any other byte: one look-up, where tests of ranges
// would mispredict on every mixed run of digits and letters.
constexpr std::array<signed char, 256> HexDigitValues = [] {
    std::array<signed char, 256> values{};
    values.fill(-1);
    for (int digit = 0; digit < 10; ++digit)
        values['0' + digit] = static_cast<signed char>(digit);
    for (int letter = 0; letter < 6; ++letter) {
        values['a' + letter] = static_cast<signed char>(10 + letter);
        values['A' + letter] = static_cast<signed char>(10 + letter);
    }
    return values;
}();

constexpr int hexDigitValue(char c) { return HexDigitValues[static_cast<unsigned char>(c)]; }
constexpr auto isDecimal = [](char c) { return c >= '0' && c <= '9'; };
constexpr auto isHex = [](char c) { return hexDigitValue(c) >= 0; };

template <typename Test>
bool allOf(std::string_view text, Test test)
{
    return !text.empty() && std::all_of(text.begin(), text.end(), test);
}

unsigned hexValue(std::string_view digits)
{
    unsigned value = 0;
    for (char c : digits)
        value = value * 16 + static_cast<unsigned>(hexDigitValue(c));
    return value;
}

// Digits only, and at most `longest` of them, so the value cannot overflow.
std::optional<unsigned> decimalValue(std::string_view digits, std::size_t longest)
{
    if (!allOf(digits, isDecimal) || digits.size() > longest)
        return std::nullopt;
    unsigned value = 0;
    for (char c : digits)
        value = value * 10 + static_cast<unsigned>(c - '0');
    return value;
}

// 0xRRGGBB as written, red first.
Color24 colourOfHex(std::string_view digits)
{
    const unsigned rgb = hexValue(digits);
    return makeColor24(rgb >> 16 & 0xFF, rgb >> 8 & 0xFF, rgb & 0xFF);
}

ColourInput refused(InputProblem problem) { return {0, problem}; }

ColourInput parseHexAfterPrefix(std::string_view digits)
{
    if (!allOf(digits, isHex))
        return refused(InputProblem::PrefixDigits);
    if (digits.size() == ColourHexDigits)
        return {colourOfHex(digits)};
    if (digits.size() == WordHexDigits)
        return {widenRgb565(hexValue(digits))};
    return refused(InputProblem::PrefixDigits);
}

ColourInput parseChannels(std::string_view text)
{
    unsigned channels[3] = {};
    std::size_t parts = 0;
    bool inRange = true;
    for (std::size_t start = 0; start != std::string_view::npos; ++parts) {
        const std::size_t comma = text.find(',', start);
        const std::optional<unsigned> value =
            decimalValue(trimBlanks(text.substr(start, comma - start)), LongestDecimalChannel);
        inRange = inRange && value && *value <= MaximumChannel;
        if (parts < 3)
            channels[parts] = value.value_or(0);
        start = comma == std::string_view::npos ? comma : comma + 1;
    }
    if (parts != 3)
        return refused(InputProblem::ChannelCount);
    if (!inRange)
        return refused(InputProblem::ChannelRange);
    return {makeColor24(channels[0], channels[1], channels[2])};
}

ColourInput parseBare(std::string_view text)
{
    if (text.size() == ColourHexDigits && allOf(text, isHex))
        return {colourOfHex(text)};
    if (allOf(text, isDecimal)) {
        const std::optional<unsigned> word = decimalValue(text, LongestDecimalWord);
        return word && *word <= MaximumWord ? ColourInput{widenRgb565(*word)} : refused(InputProblem::WordRange);
    }
    if (text.front() == '-' && allOf(text.substr(1), isDecimal))
        return refused(InputProblem::WordRange);
    return refused(InputProblem::NotAColour);
}

}  // namespace

ColourInput parseColourInput(std::string_view text)
{
    text = trimBlanks(text);
    if (text.empty())
        return refused(InputProblem::Empty);
    if (text.front() == '#') {
        const std::string_view digits = text.substr(1);
        return digits.size() == ColourHexDigits && allOf(digits, isHex) ? ColourInput{colourOfHex(digits)}
                                                                         : refused(InputProblem::HashDigits);
    }
    if (text.size() >= 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X'))
        return parseHexAfterPrefix(text.substr(2));
    if (text.find(',') != std::string_view::npos)
        return parseChannels(text);
    return parseBare(text);
}

std::string_view problemText(InputProblem problem)
{
    switch (problem) {
    case InputProblem::None: return "accepted";
    case InputProblem::Empty: return "it is empty";
    case InputProblem::HashDigits: return "'#' takes six hex digits";
    case InputProblem::PrefixDigits: return "'0x' takes four hex digits (an RGB565 word) or six (RRGGBB)";
    case InputProblem::ChannelCount: return "R,G,B takes three numbers";
    case InputProblem::ChannelRange: return "R, G and B go from 0 to 255";
    case InputProblem::WordRange: return "an RGB565 word goes from 0 to 65535";
    case InputProblem::NotAColour: return "it is not a colour";
    }
    return "it is not a colour";
}
