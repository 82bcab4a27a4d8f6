#include "convert/line_input.h"

namespace {

bool isNameStart(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; }
bool isNamePart(char c) { return isNameStart(c) || (c >= '0' && c <= '9'); }

// The first word when it is a name and a blank follows it; empty otherwise.
std::string_view leadingName(std::string_view text)
{
    if (text.empty() || !isNameStart(text.front()))
        return {};
    std::size_t length = 1;
    while (length < text.size() && isNamePart(text[length]))
        ++length;
    if (length == text.size() || (text[length] != ' ' && text[length] != '\t'))
        return {};
    return text.substr(0, length);
}

}  // namespace

LineInput readLineInput(std::string_view text)
{
    const ColourInput whole = parseColourInput(text);
    const std::string_view name = leadingName(text);
    if (whole.accepted() || name.empty())
        return {whole, {}, text};
    // "red blue" is the colour blue named red; "primary #3498D" is refused for its colour,
    // where "two words" is refused as a whole.
    const std::string_view rest = trimBlanks(text.substr(name.size()));
    const ColourInput named = parseColourInput(rest);
    if (named.problem != InputProblem::NotAColour)
        return {named, name, rest};
    return {whole, {}, text};
}
