#include "convert/line_input.h"

#include <algorithm>

namespace {

bool isLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isHexDigit(char c) { return isDigit(c) || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f'); }
bool isBlank(char c) { return c == ' ' || c == '\t'; }
bool isNamePart(char c) { return isLetter(c) || isDigit(c) || c == '_' || c == '-' || c == '.'; }

// CSS custom properties, SCSS and LESS variables.
std::size_t sigilLength(std::string_view text)
{
    if (text.starts_with("--"))
        return 2;
    return text.starts_with('$') || text.starts_with('@') ? 1 : 0;
}

struct LeadingName {
    std::string_view name;   // empty when the text opens with none
    std::string_view rest;   // what follows the name and its ':' or blanks
};

// The first word when it is a name: followed by ':' ("500: #3B82F6" too), or by a blank
// when it starts with a letter or '_', so that "12 34" is not the word 34 named 12.
LeadingName leadingName(std::string_view text)
{
    const std::size_t start = sigilLength(text);
    const auto wordEnd = std::find_if_not(text.begin() + static_cast<std::ptrdiff_t>(start), text.end(), isNamePart);
    const auto length = static_cast<std::size_t>(wordEnd - text.begin());
    if (length == start || length == text.size())
        return {};
    const char first = text[start];
    if (text[length] == ':')
        return {text.substr(0, length), trimBlanks(text.substr(length + 1))};
    if (isBlank(text[length]) && (isLetter(first) || first == '_'))
        return {text.substr(0, length), trimBlanks(text.substr(length))};
    return {};
}

// What may follow a colour and still leave it alone: ";", "; // brand", "// brand".
bool endsTheColour(std::string_view rest)
{
    if (rest.starts_with(';'))
        rest = trimBlanks(rest.substr(1));
    return rest.empty() || isComment(rest);
}

// `colour` is parseColourInput's reading of `text`.
ColourInput allowingAComment(std::string_view text, ColourInput colour)
{
    if (colour.problem == InputProblem::LeftOver && endsTheColour(trimBlanks(trimBlanks(text).substr(colour.read))))
        colour.problem = InputProblem::None;
    return colour;
}

ColourInput readColour(std::string_view text) { return allowingAComment(text, parseColourInput(text)); }

}  // namespace

bool isComment(std::string_view text)
{
    if (text.starts_with("//") || (text.starts_with("/*") && text.size() >= 4 && text.ends_with("*/")))
        return true;
    if (!text.starts_with('#'))
        return false;
    const std::string_view word = text.substr(1, text.find_first_of(" \t;,", 1) - 1);
    return std::none_of(word.begin(), word.end(), isDigit) &&
           (word.empty() || !std::all_of(word.begin(), word.end(), isHexDigit));
}

LineInput readLineInput(std::string_view text) { return readLineInput(text, parseColourInput(text)); }

LineInput readLineInput(std::string_view text, const ColourInput& wholeText)
{
    const ColourInput whole = allowingAComment(text, wholeText);
    if (whole.accepted())
        return {whole, {}, text};
    const LeadingName leading = leadingName(text);
    if (leading.name.empty())
        return {whole, {}, text};
    // "red blue" is the colour blue named red; "primary #3498D" is refused for its colour,
    // where "two words" is refused as a whole.
    const ColourInput named = readColour(leading.rest);
    if (named.problem != InputProblem::NotAColour)
        return {named, leading.name, leading.rest};
    return {whole, {}, text};
}
