/*
 * Reads CSS colours by two routes: a name is lower-cased and looked up in the sorted table, while
 * a function is cut into arguments of a number and a unit, which the rgb or hsl conversion turns
 * into one Color24. Helpers signal a refusal with an empty optional, and the parsers above them
 * choose the InputProblem that names it. The alpha is judged after the colour is converted, so a
 * bad channel is reported ahead of a transparency. Nothing is kept between calls.
 */
#include "colour/css_colour.h"

#include "colour/css_colour_names.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

namespace {

// A longer name added to the table would never be found, since cssNamedColour refuses longer texts
// before searching.
constexpr std::size_t LongestName = 20;   // "lightgoldenrodyellow"
constexpr std::size_t MostArguments = 4;

char lowerCase(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// `start` must be in lower case: only the characters of `text` are folded.
bool startsWithIgnoringCase(std::string_view text, std::string_view start)
{
    return text.size() >= start.size() &&
           std::equal(start.begin(), start.end(), text.begin(), [](char lower, char c) { return lowerCase(c) == lower; });
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isSpace(char c) { return c == ' ' || c == '\t'; }

// A CSS number with its unit: "52", "+.5", "-10.25", "70%", "204deg". No exponent.
struct Argument {
    double value = 0;
    // A view into the text being parsed, so that text must outlive the Argument.
    std::string_view unit;   // "", "%", or letters
};

std::optional<Argument> argumentOf(std::string_view text)
{
    std::size_t at = 0;
    const bool negative = at < text.size() && text[at] == '-';
    if (at < text.size() && (text[at] == '-' || text[at] == '+'))
        ++at;
    // The sign is stepped over and applied at the end, because std::from_chars does not accept a
    // leading '+'.
    const std::size_t start = at;
    std::size_t digits = 0;
    for (; at < text.size() && isDigit(text[at]); ++at)
        ++digits;
    if (at < text.size() && text[at] == '.')
        for (++at; at < text.size() && isDigit(text[at]); ++at)
            ++digits;
    // Catches an empty text, a lone sign and a lone point, while ".5" and "5." pass.
    if (digits == 0)
        return std::nullopt;
    // The digits were checked above; a number too large or too small for a double is refused.
    double value = 0;
    if (std::from_chars(text.data() + start, text.data() + at, value).ec != std::errc())
        return std::nullopt;
    // Whatever follows the number must be a unit, which also refuses "1e3" (unit "e3") and "1.2.3"
    // (unit ".3").
    const std::string_view unit = text.substr(at);
    const bool plainUnit = unit.empty() || unit == "%" ||
                           std::all_of(unit.begin(), unit.end(), [](char c) { return lowerCase(c) >= 'a' && lowerCase(c) <= 'z'; });
    if (!plainUnit)
        return std::nullopt;
    return Argument{negative ? -value : value, unit};
}

// The arguments between the brackets: all separated by commas ("1, 2, 3, 0.5"), or by
// spaces with the alpha after a slash ("1 2 3 / 50%"). Nothing when neither.
std::optional<std::vector<Argument>> argumentsOf(std::string_view inside)
{
    std::vector<std::string_view> pieces;
    const bool commas = inside.find(',') != std::string_view::npos;
    const std::size_t slash = inside.find('/');
    if (commas && slash != std::string_view::npos)
        return std::nullopt;
    if (commas) {
        for (std::size_t start = 0;;) {
            const std::size_t comma = inside.find(',', start);
            // An empty piece, as in "1,,3" or after a trailing comma, is kept so that argumentOf
            // refuses it. After the last comma the length is huge, and substr cuts it to what is
            // left.
            pieces.push_back(trimBlanks(inside.substr(start, comma - start)));
            if (comma == std::string_view::npos)
                break;
            start = comma + 1;
        }
    } else {
        const std::string_view colours = inside.substr(0, slash);
        for (std::size_t at = 0; at < colours.size();) {
            while (at < colours.size() && isSpace(colours[at]))
                ++at;
            const std::size_t start = at;
            while (at < colours.size() && !isSpace(colours[at]))
                ++at;
            if (at > start)
                pieces.push_back(colours.substr(start, at - start));
        }
        if (slash != std::string_view::npos) {
            // Without this check "1 2 / 3" would pass as three colour arguments with no alpha.
            if (pieces.size() != 3)
                return std::nullopt;
            // A second slash stays inside this piece, where it is no valid unit, so the whole list
            // is refused.
            pieces.push_back(trimBlanks(inside.substr(slash + 1)));
        }
    }
    if (pieces.size() < 3 || pieces.size() > MostArguments)
        return std::nullopt;
    std::vector<Argument> arguments;
    for (std::string_view piece : pieces) {
        const std::optional<Argument> argument = argumentOf(piece);
        if (!argument)
            return std::nullopt;
        arguments.push_back(*argument);
    }
    return arguments;
}

// An alpha of 1 or 100%: the panel has no transparency to show anything else with.
bool isOpaque(const std::vector<Argument>& arguments)
{
    if (arguments.size() < MostArguments)
        return true;
    const Argument& alpha = arguments[3];
    return alpha.unit == "%" ? alpha.value == 100 : alpha.unit.empty() && alpha.value == 1;
}

// 0-255, or 0%-100% of 255; rounded to the nearest, halves up.
std::optional<int> channelOf(const Argument& argument)
{
    if (!argument.unit.empty() && argument.unit != "%")
        return std::nullopt;
    // The range is tested before rounding, so 255.4 is refused, not rounded down to 255. 50% gives
    // 127.5, which becomes 128.
    const double value = argument.unit == "%" ? argument.value * 255 / 100 : argument.value;
    if (value < 0 || value > 255)
        return std::nullopt;
    return static_cast<int>(std::floor(value + 0.5));
}

ColourInput parseRgb(const std::vector<Argument>& arguments)
{
    int channels[3] = {};
    for (int i = 0; i < 3; ++i) {
        const std::optional<int> channel = channelOf(arguments[i]);
        // The unit tells the two failures apart: "300" is a number out of range, while "10deg" is
        // no channel at all.
        if (!channel)
            return {0, arguments[i].unit.empty() || arguments[i].unit == "%" ? InputProblem::RgbRange
                                                                              : InputProblem::RgbFunction};
        channels[i] = *channel;
    }
    return {makeColor24(channels[0], channels[1], channels[2])};
}

// The hue in degrees, from deg, turn, rad or grad, or a plain number of degrees.
std::optional<double> degreesOf(const Argument& hue)
{
    // Units match in any case. 0.5turn and 200grad both give 180 degrees; an unknown unit, "%"
    // included, gives nothing.
    std::string unit;
    for (char c : hue.unit)
        unit += lowerCase(c);
    if (unit.empty() || unit == "deg")
        return hue.value;
    if (unit == "turn")
        return hue.value * 360;
    if (unit == "grad")
        return hue.value * 0.9;
    if (unit == "rad")
        return hue.value * 180 / 3.14159265358979323846;
    return std::nullopt;
}

// CSS's conversion: each channel l - a * max(-1, min(k - 3, 9 - k, 1)), k = (n + h / 30) mod 12.
ColourInput parseHsl(const std::vector<Argument>& arguments)
{
    // A plain number counts as a percentage, so "70" means the same as "70%".
    const auto isPercentage = [](const Argument& argument) { return argument.unit.empty() || argument.unit == "%"; };
    const std::optional<double> degrees = degreesOf(arguments[0]);
    if (!degrees || !isPercentage(arguments[1]) || !isPercentage(arguments[2]))
        return {0, InputProblem::HslFunction};
    const double saturation = arguments[1].value / 100;
    const double lightness = arguments[2].value / 100;
    if (saturation < 0 || saturation > 1 || lightness < 0 || lightness > 1)
        return {0, InputProblem::HslRange};
    // fmod keeps the sign of its first operand, so 360 is added and the remainder taken again to
    // land in 0-360: -30 becomes 330, and 390 becomes 30.
    const double hue = std::fmod(std::fmod(*degrees, 360) + 360, 360);
    // The furthest a channel can lie from the lightness; the smaller of the two distances keeps
    // the channels within 0-1.
    const double a = saturation * std::min(lightness, 1 - lightness);
    const auto channel = [&](double n) {
        const double k = std::fmod(n + hue / 30, 12);
        const double value = lightness - a * std::max(-1.0, std::min({k - 3, 9 - k, 1.0}));
        // The clamp absorbs floating-point error at the ends before scaling. For hsl(120, 100%,
        // 50%) a is 0.5: red has k = 4 and gives 0, green has k = 0 and gives 255, blue has k = 8
        // and gives 0.
        return static_cast<int>(std::floor(std::clamp(value, 0.0, 1.0) * 255 + 0.5));
    };
    return {makeColor24(channel(0), channel(8), channel(4))};
}

}  // namespace

std::optional<Color24> cssNamedColour(std::string_view text)
{
    if (text.empty() || text.size() > LongestName)
        return std::nullopt;
    std::string lower(text);
    std::transform(lower.begin(), lower.end(), lower.begin(), lowerCase);
    const auto found = std::lower_bound(CssColourNames.begin(), CssColourNames.end(), lower,
                                        [](const CssColourName& entry, const std::string& name) { return entry.name < name; });
    // lower_bound gives the first name not less than the one sought, which may be a different name
    // or the end of the table.
    if (found == CssColourNames.end() || found->name != lower)
        return std::nullopt;
    // The table holds red in the high bits but Color24 holds it in the low ones, so 0x663399 is
    // taken apart and stored as 0x993366.
    return makeColor24(found->rgb >> 16 & 0xFF, found->rgb >> 8 & 0xFF, found->rgb & 0xFF);
}

bool opensCssFunction(std::string_view text)
{
    // The bracket is part of the match, so "rgb (1,2,3)" does not count as a function.
    for (std::string_view name : {"rgb(", "rgba(", "hsl(", "hsla("})
        if (startsWithIgnoringCase(text, name))
            return true;
    return false;
}

ColourInput parseCssFunction(std::string_view text)
{
    const bool hsl = startsWithIgnoringCase(text, "hsl");
    const InputProblem malformed = hsl ? InputProblem::HslFunction : InputProblem::RgbFunction;
    const std::size_t open = text.find('(');
    // Text after the closing bracket is refused here. Testing `open` first also keeps back() from
    // being called on an empty text.
    if (open == std::string_view::npos || text.back() != ')')
        return {0, malformed};
    // Both brackets are left out: "rgb(1 2 3)" has 10 bytes and its bracket at 3, so 5 bytes, "1 2
    // 3", are passed on.
    const std::optional<std::vector<Argument>> arguments = argumentsOf(text.substr(open + 1, text.size() - open - 2));
    if (!arguments)
        return {0, malformed};
    // An alpha with a unit such as "1deg" is a malformed call, not a transparency, so it must be
    // caught before isOpaque.
    if (arguments->size() == MostArguments && !arguments->back().unit.empty() && arguments->back().unit != "%")
        return {0, malformed};
    const ColourInput colour = hsl ? parseHsl(*arguments) : parseRgb(*arguments);
    if (colour.accepted() && !isOpaque(*arguments))
        return {0, InputProblem::Alpha};
    return colour;
}
