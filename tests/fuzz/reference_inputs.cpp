/*
 * Reads a colour by holding the trimmed text against one accepted shape after another; the first
 * shape that fits decides, even when its converter then refuses the value. Plain digits go through
 * fromHex or fromWord, names through fromName, and CSS functions through fromFunction, which cuts
 * out the arguments, has numberOf read them and passes them to fromRgb or fromHsl. An empty
 * optional means refused. splitLines is independent of all this and cuts a whole input into the
 * lines to be read.
 */
#include "reference_inputs.h"

#include "colour/css_colour_names.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdlib>

namespace reference {

namespace {

// `pattern`: 'h' a hex digit, 'd' a decimal digit, any other character itself.
bool fits(const std::string& text, const std::string& pattern)
{
    // Equal lengths are required first, which also keeps pattern[i] within range below.
    if (text.size() != pattern.size())
        return false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        const bool ok = pattern[i] == 'h' ? std::isxdigit(c) != 0 : pattern[i] == 'd' ? std::isdigit(c) != 0 : c == pattern[i];
        if (!ok)
            return false;
    }
    return true;
}

unsigned long number(const std::string& digits, int base)
{
    // Callers pass digits that fits has already checked, six at most, so there is no failure or
    // overflow to detect.
    return std::strtoul(digits.c_str(), nullptr, base);
}

Color24 fromHex(const std::string& six)
{
    // Red is the top byte here: "12AB34" gives 18, 171, 52.
    const unsigned long rgb = number(six, 16);
    return makeColor24(static_cast<int>(rgb >> 16), static_cast<int>(rgb >> 8 & 0xFF), static_cast<int>(rgb & 0xFF));
}

std::string withoutBlanks(const std::string& text)
{
    const std::size_t first = text.find_first_not_of(" \t");
    // For an empty or all-blank text `first` is npos, and substr would throw on it.
    if (first == std::string::npos)
        return {};
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// Each channel's bits repeated from the top, as the X server widens a 5-6-5 pixel.
Color24 fromWord(unsigned long word)
{
    // Word 0x8410 holds 16, 32, 16 and widens to 132, 130, 132. A full field of 31 or 63 becomes
    // 255, and zero stays 0.
    const unsigned long red = word >> 11 & 31;
    const unsigned long green = word >> 5 & 63;
    const unsigned long blue = word & 31;
    return makeColor24(static_cast<int>(red << 3 | red >> 2), static_cast<int>(green << 2 | green >> 4),
                       static_cast<int>(blue << 3 | blue >> 2));
}

std::string lowered(const std::string& text)
{
    std::string result = text;
    for (char& c : result)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return result;
}

std::optional<Color24> fromName(const std::string& text)
{
    // Only the input is lowered, so an entry can match only if its name in the table is in lower
    // case.
    for (const CssColourName& entry : CssColourNames)
        if (lowered(text) == entry.name)
            return makeColor24(static_cast<int>(entry.rgb >> 16), static_cast<int>(entry.rgb >> 8 & 0xFF),
                               static_cast<int>(entry.rgb & 0xFF));
    return std::nullopt;
}

// A CSS argument: an optional sign, digits with at most one '.', then "", "%" or letters.
struct Number {
    double value;
    std::string unit;   // lower case
};

std::optional<Number> numberOf(const std::string& text)
{
    // The sign is stepped over and applied at the end, so a second sign finds no digits and is
    // refused.
    std::size_t at = text.empty() || (text[0] != '-' && text[0] != '+') ? 0 : 1;
    const std::size_t start = at;
    int digits = 0;
    int points = 0;
    while (at < text.size() && (std::isdigit(static_cast<unsigned char>(text[at])) || (text[at] == '.' && points == 0))) {
        if (text[at] == '.')
            ++points;
        else
            ++digits;
        ++at;
    }
    // "5." and ".5" pass, but "." alone has no digit. Exponents are not read: "1e3" is the value 1
    // with the unit "e3", which the callers refuse.
    if (digits == 0)
        return std::nullopt;
    const std::string unit = lowered(text.substr(at));
    // A percent sign must be the whole unit. A second point or a blank inside the number also
    // lands in the unit and is refused here; whether a word of letters is a known unit is left to
    // the callers.
    for (char c : unit)
        if (unit != "%" && !(c >= 'a' && c <= 'z'))
            return std::nullopt;
    // strtod does not clear errno on success, so an old ERANGE would otherwise refuse a good
    // number.
    errno = 0;
    const double value = std::strtod(text.substr(start, at - start).c_str(), nullptr);
    if (errno == ERANGE)
        return std::nullopt;
    return Number{start == 1 && text[0] == '-' ? -value : value, unit};
}

std::vector<std::string> splitAt(const std::string& text, char separator)
{
    // Starts with one part, so there is always one more part than separators. Empty parts are
    // kept: "1,,2" gives three, and numberOf later refuses the empty one.
    std::vector<std::string> parts(1);
    for (char c : text) {
        if (c == separator)
            parts.emplace_back();
        else
            parts.back() += c;
    }
    return parts;
}

std::vector<std::string> words(const std::string& text)
{
    std::vector<std::string> found;
    std::string word;
    // The added blank ends the last word. Runs of blanks produce no empty words.
    for (char c : text + " ") {
        if (c == ' ' || c == '\t') {
            if (!word.empty())
                found.push_back(word);
            word.clear();
        } else {
            word += c;
        }
    }
    return found;
}

// The clamp catches results that floating point leaves slightly outside 0 to 1. A half gives 128.
int rounded(double fraction) { return static_cast<int>(std::floor(std::clamp(fraction, 0.0, 1.0) * 255 + 0.5)); }

// CSS 2's HSL algorithm: m2 from the lightness and saturation, each channel from the hue.
double hueToChannel(double m1, double m2, double h)
{
    // Callers pass a hue in 0 to 1 shifted by at most a third, so one step either way brings it
    // back into range.
    if (h < 0)
        h += 1;
    if (h > 1)
        h -= 1;
    // Over the circle the channel climbs from m1 to m2 in the first sixth, stays at m2 up to the
    // half, falls back until two thirds and rests at m1.
    if (h * 6 < 1)
        return m1 + (m2 - m1) * h * 6;
    if (h * 2 < 1)
        return m2;
    if (h * 3 < 2)
        return m1 + (m2 - m1) * (2.0 / 3 - h) * 6;
    return m1;
}

std::optional<Color24> fromHsl(const std::vector<Number>& numbers)
{
    // Needs at least three numbers; a fourth, the alpha, is judged by fromFunction. A hue without
    // a unit is in degrees, and 0.5turn and 200grad both come to 180.
    double degrees = numbers[0].value;
    const std::string& unit = numbers[0].unit;
    if (unit == "turn")
        degrees *= 360;
    else if (unit == "grad")
        degrees = degrees * 360 / 400;
    else if (unit == "rad")
        degrees = degrees * 180 / M_PI;
    else if (!unit.empty() && unit != "deg")
        return std::nullopt;
    for (int i = 1; i < 3; ++i)
        if (!numbers[i].unit.empty() && numbers[i].unit != "%")
            return std::nullopt;
    // The percent sign makes no difference here: 50 and 50% are both 0.5.
    const double s = numbers[1].value / 100;
    const double l = numbers[2].value / 100;
    if (s < 0 || s > 1 || l < 0 || l > 1)
        return std::nullopt;
    // fmod keeps the sign, so -90 degrees gives -0.25 and the next step turns it into 0.75. The
    // hue wraps, whereas saturation and lightness out of range are refused.
    double h = std::fmod(degrees, 360) / 360;
    if (h < 0)
        h += 1;
    // hsl(120, 100%, 50%) has m2 = 1 and m1 = 0; the hue of a third lies on the m2 stretch for
    // green, and the result is 0, 255, 0.
    const double m2 = l <= 0.5 ? l * (s + 1) : l + s - l * s;
    const double m1 = l * 2 - m2;
    return makeColor24(rounded(hueToChannel(m1, m2, h + 1.0 / 3)), rounded(hueToChannel(m1, m2, h)),
                       rounded(hueToChannel(m1, m2, h - 1.0 / 3)));
}

std::optional<Color24> fromRgb(const std::vector<Number>& numbers)
{
    int channels[3];
    for (int i = 0; i < 3; ++i) {
        if (!numbers[i].unit.empty() && numbers[i].unit != "%")
            return std::nullopt;
        const double value = numbers[i].unit == "%" ? numbers[i].value * 255 / 100 : numbers[i].value;
        // The range is checked before rounding, so 255.4 is refused, not rounded to 255. 50% is
        // 127.5 and becomes 128.
        if (value < 0 || value > 255)
            return std::nullopt;
        channels[i] = static_cast<int>(std::floor(value + 0.5));
    }
    return makeColor24(channels[0], channels[1], channels[2]);
}

std::optional<Color24> fromFunction(const std::string& text)
{
    const std::string lower = lowered(text);
    std::string name;
    // The bracket belongs to each name, so "rgb(" cannot match a text that starts with "rgba(".
    // Later only the first letter counts, and either spelling takes three or four arguments.
    for (const char* each : {"rgba(", "rgb(", "hsla(", "hsl("})
        if (lower.rfind(each, 0) == 0 && name.empty())
            name = each;
    if (name.empty() || text.back() != ')' || text.size() < name.size() + 1)
        return std::nullopt;
    const std::string inside = text.substr(name.size(), text.size() - name.size() - 1);
    std::vector<std::string> arguments;
    // A single comma selects the comma form for the whole text, and a slash is then refused.
    if (inside.find(',') != std::string::npos) {
        if (inside.find('/') != std::string::npos)
            return std::nullopt;
        for (const std::string& part : splitAt(inside, ','))
            arguments.push_back(withoutBlanks(part));
    } else {
        const std::size_t slash = inside.find('/');
        arguments = words(inside.substr(0, slash));
        if (slash != std::string::npos) {
            // Exactly three words must stand before the slash, so what follows it can only become
            // the alpha.
            if (arguments.size() != 3)
                return std::nullopt;
            arguments.push_back(withoutBlanks(inside.substr(slash + 1)));
        }
    }
    if (arguments.size() < 3 || arguments.size() > 4)
        return std::nullopt;
    std::vector<Number> numbers;
    for (const std::string& argument : arguments) {
        const std::optional<Number> number = numberOf(argument);
        if (!number)
            return std::nullopt;
        numbers.push_back(*number);
    }
    if (numbers.size() == 4) {
        const Number& alpha = numbers[3];
        if (!alpha.unit.empty() && alpha.unit != "%")
            return std::nullopt;
        // Only full opacity is accepted, 1 or 100%; any other alpha refuses the colour, even if
        // its channels are valid.
        const bool opaque = alpha.unit == "%" ? alpha.value == 100 : alpha.value == 1;
        const std::optional<Color24> colour = name[0] == 'h' ? fromHsl(numbers) : fromRgb(numbers);
        return opaque ? colour : std::nullopt;
    }
    return name[0] == 'h' ? fromHsl(numbers) : fromRgb(numbers);
}

}  // namespace

std::optional<Color24> parseColourInput(const std::string& raw)
{
    const std::string text = withoutBlanks(raw);
    if (fits(text, "#hhhhhh"))
        return fromHex(text.substr(1));
    if (fits(text, "#hhh"))
        return fromHex(std::string{text[1], text[1], text[2], text[2], text[3], text[3]});
    // One to three hex digits are a word with leading zeros left out: 0xF is word 15, which is
    // blue 123.
    for (const char* word : {"0xh", "0xhh", "0xhhh", "0Xh", "0Xhh", "0Xhhh"})
        if (fits(text, word))
            return fromWord(number(text.substr(2), 16));
    if (std::optional<Color24> named = fromName(text))
        return named;
    // From here a refusal is final, as the shapes below are not tried.
    if (!text.empty() && (std::tolower(static_cast<unsigned char>(text[0])) == 'r' ||
                          std::tolower(static_cast<unsigned char>(text[0])) == 'h') &&
        text.find('(') != std::string::npos)
        return fromFunction(text);
    if (fits(text, "0xhhhhhh") || fits(text, "0Xhhhhhh"))
        return fromHex(text.substr(2));
    if (fits(text, "0xhhhh") || fits(text, "0Xhhhh"))
        return fromWord(number(text.substr(2), 16));
    // Six bare digits are hexadecimal even when all are decimal: "123456" is 18, 52, 86, while
    // "12345" below is a decimal word.
    if (fits(text, "hhhhhh"))
        return fromHex(text);
    // Five digits reach 99999, so the limit of a 16-bit word needs its own test: 65535 is white
    // and 65536 is refused.
    for (const char* digits : {"d", "dd", "ddd", "dddd", "ddddd"})
        if (fits(text, digits))
            return number(text, 10) <= 65535 ? std::optional(fromWord(number(text, 10))) : std::nullopt;
    // R,G,B: three parts between commas, each blanks, one to three digits, blanks.
    std::vector<std::string> parts(1);
    for (char c : text) {
        if (c == ',')
            parts.emplace_back();
        else
            parts.back() += c;
    }
    if (parts.size() != 3)
        return std::nullopt;
    int channels[3];
    for (int i = 0; i < 3; ++i) {
        const std::string part = withoutBlanks(parts[i]);
        if (!fits(part, "d") && !fits(part, "dd") && !fits(part, "ddd"))
            return std::nullopt;
        // Base 10 is given explicitly, so "007" is 7 and not read as octal.
        channels[i] = static_cast<int>(number(part, 10));
        if (channels[i] > 255)
            return std::nullopt;
    }
    return makeColor24(channels[0], channels[1], channels[2]);
}

std::vector<std::string> splitLines(const std::string& input)
{
    std::vector<std::string> lines;
    std::string line;
    for (char c : input) {
        if (c == '\n') {
            lines.push_back(line);
            line.clear();
        } else {
            line += c;
        }
    }
    // A final newline starts no further line: "a\n" is one line and "a\n\n" is two.
    if (!line.empty())
        lines.push_back(line);
    // Done after the test for an empty last line, so a lone "\r" at the end still counts as a
    // line, an empty one. One "\r" is removed from each line, not a run of them.
    for (std::string& each : lines)
        if (!each.empty() && each.back() == '\r')
            each.pop_back();
    return lines;
}

}  // namespace reference
