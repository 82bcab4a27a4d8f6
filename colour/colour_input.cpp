#include "colour/colour_input.h"

#include "colour/css_colour.h"
#include "colour/rgb565.h"

#include <algorithm>
#include <array>
#include <optional>

namespace {

constexpr unsigned MaximumWord = 0xFFFF;
constexpr unsigned MaximumChannel = 255;
constexpr std::size_t ColourHexDigits = 6;
constexpr std::size_t ShortColourHexDigits = 3;   // #RGB
constexpr std::size_t WordHexDigits = 4;
// A colour followed by more is looked for only this far in: the longest form, an hsla() with
// every argument spelled out, takes about 40 bytes.
constexpr std::size_t LongestLeftOverSearch = 64;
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

// #RGB: each digit written twice, as CSS reads it: #F80 is #FF8800.
Color24 colourOfShortHex(std::string_view digits)
{
    const auto doubled = [&](std::size_t at) { return hexDigitValue(digits[at]) * 0x11; };
    return makeColor24(doubled(0), doubled(1), doubled(2));
}

ColourInput refused(InputProblem problem) { return {0, problem}; }

ColourInput parseHash(std::string_view digits)
{
    if (!allOf(digits, isHex))
        return refused(InputProblem::HashDigits);
    if (digits.size() == ColourHexDigits)
        return {colourOfHex(digits)};
    if (digits.size() == ShortColourHexDigits)
        return {colourOfShortHex(digits)};
    return refused(InputProblem::HashDigits);
}

// Display code writes short words: 0x1F is blue, 0x7E0 green.
ColourInput parseHexAfterPrefix(std::string_view digits)
{
    if (!allOf(digits, isHex))
        return refused(InputProblem::PrefixDigits);
    if (digits.size() == ColourHexDigits)
        return {colourOfHex(digits)};
    if (digits.size() <= WordHexDigits)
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
    if (text.size() == WordHexDigits && allOf(text, isHex))
        return refused(InputProblem::BareHexWord);
    if (const std::optional<Color24> named = cssNamedColour(text))
        return {*named};
    return refused(InputProblem::NotAColour);
}

// The text as one colour, blanks around it already dropped.
ColourInput parseWhole(std::string_view text)
{
    if (text.empty())
        return refused(InputProblem::Empty);
    if (text.front() == '#')
        return parseHash(text.substr(1));
    if (text.size() >= 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X'))
        return parseHexAfterPrefix(text.substr(2));
    if (opensCssFunction(text))
        return parseCssFunction(text);
    if (text.find(',') != std::string_view::npos)
        return parseChannels(text);
    return parseBare(text);
}

bool isBlankByte(char c) { return c == ' ' || c == '\t'; }

// Where a colour pasted from code or a list may end and something else begin: a blank, a
// comma or a semicolon.
bool separatesAt(std::string_view text, std::size_t at)
{
    return text[at] == ',' || text[at] == ';' || isBlankByte(text[at]);
}

// A refused text that opens with a colour: "0xF800," or "#3498DB ; primary". The longest
// such opening; a bare decimal number counts only before a comment, so that "1,2" stays
// a count of channels and not the word 1.
ColourInput findColourFollowedByMore(std::string_view text)
{
    for (std::size_t at = std::min(text.size(), LongestLeftOverSearch) - 1; at > 0; --at) {
        if (!separatesAt(text, at))
            continue;
        const std::string_view opening = trimBlanks(text.substr(0, at));
        const std::string_view rest = trimBlanks(text.substr(at));
        const bool comment = rest.starts_with(';') || rest.starts_with("//") || rest.starts_with("/*") ||
                             rest.starts_with('#');
        if (opening.empty() || (allOf(opening, isDecimal) && !comment))
            continue;
        const ColourInput colour = parseWhole(opening);
        if (colour.accepted())
            return {colour.colour, InputProblem::LeftOver, opening.size()};
    }
    return refused(InputProblem::NotAColour);
}

}  // namespace

ColourInput parseColourInput(std::string_view text)
{
    text = trimBlanks(text);
    const ColourInput whole = parseWhole(text);
    if (whole.accepted() || whole.problem == InputProblem::Empty)
        return whole;
    const ColourInput opening = findColourFollowedByMore(text);
    return opening.problem == InputProblem::LeftOver ? opening : whole;
}

std::string_view problemText(InputProblem problem)
{
    switch (problem) {
    case InputProblem::None: return "accepted";
    case InputProblem::Empty: return "it is empty";
    case InputProblem::HashDigits: return "'#' takes three or six hex digits";
    case InputProblem::PrefixDigits: return "'0x' takes one to four hex digits (an RGB565 word) or six (RRGGBB)";
    case InputProblem::ChannelCount: return "R,G,B takes three numbers";
    case InputProblem::ChannelRange: return "R, G and B go from 0 to 255";
    case InputProblem::WordRange: return "an RGB565 word goes from 0 to 65535";
    case InputProblem::BareHexWord: return "a hex RGB565 word needs 0x";
    case InputProblem::LeftOver: return "a colour with more after it";
    case InputProblem::RgbFunction: return "rgb() takes three numbers or percentages, and an alpha";
    case InputProblem::RgbRange: return "rgb() takes numbers from 0 to 255 or percentages from 0% to 100%";
    case InputProblem::HslFunction: return "hsl() takes a hue, a saturation and a lightness, and an alpha";
    case InputProblem::HslRange: return "hsl() takes a saturation and a lightness from 0% to 100%";
    case InputProblem::Alpha: return "an alpha other than 1 is a transparency an RGB565 panel cannot show";
    case InputProblem::NotAColour: return "it is not a colour";
    }
    return "it is not a colour";
}
