#include "reference_inputs.h"

#include <cctype>
#include <cmath>
#include <cstdlib>

namespace reference {

namespace {

// `pattern`: 'h' a hex digit, 'd' a decimal digit, any other character itself.
bool fits(const std::string& text, const std::string& pattern)
{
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
    return std::strtoul(digits.c_str(), nullptr, base);
}

Color24 fromHex(const std::string& six)
{
    const unsigned long rgb = number(six, 16);
    return makeColor24(static_cast<int>(rgb >> 16), static_cast<int>(rgb >> 8 & 0xFF), static_cast<int>(rgb & 0xFF));
}

Color24 fromWord(unsigned long word)
{
    const auto widen = [](unsigned long value, double steps) { return static_cast<int>(std::lround(value * 255.0 / steps)); };
    return makeColor24(widen(word >> 11, 31), widen(word >> 5 & 63, 63), widen(word & 31, 31));
}

std::string withoutBlanks(const std::string& text)
{
    const std::size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos)
        return {};
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

}  // namespace

std::optional<Color24> parseColourInput(const std::string& raw)
{
    const std::string text = withoutBlanks(raw);
    if (fits(text, "#hhhhhh"))
        return fromHex(text.substr(1));
    if (fits(text, "0xhhhhhh") || fits(text, "0Xhhhhhh"))
        return fromHex(text.substr(2));
    if (fits(text, "0xhhhh") || fits(text, "0Xhhhh"))
        return fromWord(number(text.substr(2), 16));
    if (fits(text, "hhhhhh"))
        return fromHex(text);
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
    if (!line.empty())
        lines.push_back(line);
    for (std::string& each : lines)
        if (!each.empty() && each.back() == '\r')
            each.pop_back();
    return lines;
}

}  // namespace reference
