#include "platform/fltk/visible_lines.h"

#include "text/utf8.h"

#include <algorithm>
#include <optional>

namespace platform {

namespace {

constexpr int TabStop = 8;

// Bytes of the UTF-8 character at `at`; 1 for a byte that starts none.
std::size_t characterLength(std::string_view text, std::size_t at)
{
    return std::max<std::size_t>(firstUtf8Character(text.substr(at)).length, 1);
}

// A run of the line as it will be drawn.
struct Shown {
    std::string text;
    double width = 0;
    int characters = 0;

    void add(std::string_view character, CharacterWidth widthOf)
    {
        text += character;
        width += widthOf(character);
        ++characters;
    }
};

// The character at `at` as the toolkit shows it: 0x01 as "^A", DEL as "^?", a tab as
// spaces to the next stop counted from the start of the line.
void showCharacter(std::string_view text, std::size_t at, std::size_t length, int charactersBefore, Shown& shown,
                   CharacterWidth widthOf)
{
    const auto byte = static_cast<unsigned char>(text[at]);
    if (byte == '\t') {
        for (int column = charactersBefore % TabStop; column < TabStop; ++column)
            shown.add(" ", widthOf);
    } else if (byte < 0x20 || byte == 0x7F) {
        const char spelled[] = {'^', static_cast<char>(byte ^ 0x40)};
        shown.add(std::string_view(spelled, 1), widthOf);
        shown.add(std::string_view(spelled + 1, 1), widthOf);
    } else {
        shown.add(text.substr(at, length), widthOf);
    }
}

std::size_t positionOr(std::size_t found, std::size_t otherwise)
{
    return found == std::string_view::npos ? otherwise : found;
}

// Lays out one line from `at` and moves `at` to where the next line starts.
VisibleLine nextLine(std::string_view text, std::size_t& at, const LineRoom& room, CharacterWidth widthOf)
{
    Shown line;
    bool holdsWord = false;
    while (at < text.size() && text[at] != '\n') {
        // One step: the spaces before a word, then the word.
        const std::size_t wordStart = positionOr(text.find_first_not_of(' ', at), text.size());
        const std::size_t wordEnd = positionOr(text.find_first_of(" \n", wordStart), text.size());
        Shown step;
        bool passesEdge = false;
        for (std::size_t position = at; position < wordEnd && !passesEdge;) {
            const std::size_t length = characterLength(text, position);
            showCharacter(text, position, length, line.characters + step.characters, step, widthOf);
            position += length;
            passesEdge = line.width + step.width > room.width ||
                         line.characters + step.characters >= MostCharactersPerLine;
        }
        const bool isWord = wordEnd > wordStart;
        if (passesEdge && room.wrap && holdsWord && isWord) {
            at = wordStart;   // the spaces before the word go with the break
            break;
        }
        line.text += step.text;
        line.width += step.width;
        line.characters += step.characters;
        holdsWord = holdsWord || isWord;
        // What lies past the edge cannot show: with wrapping the next word starts the next
        // line, without it the line ends here.
        at = passesEdge && !room.wrap ? positionOr(text.find('\n', wordEnd), text.size()) : wordEnd;
    }
    if (at < text.size() && text[at] == '\n')
        ++at;
    return {std::move(line.text), line.width};
}

// Most captions are one short line that fits, which needs no laying out step by step:
// nothing when the text holds a newline, tab or control character, or passes the edge.
std::optional<VisibleLine> wholeLineThatFits(std::string_view text, const LineRoom& room, CharacterWidth widthOf)
{
    if (text.size() >= MostCharactersPerLine)
        return std::nullopt;
    double width = 0;
    for (std::size_t at = 0; at < text.size();) {
        const auto byte = static_cast<unsigned char>(text[at]);
        if (byte < 0x20 || byte == 0x7F)
            return std::nullopt;
        const std::size_t length = characterLength(text, at);
        width += widthOf(text.substr(at, length));
        at += length;
    }
    if (width > room.width)
        return std::nullopt;
    return VisibleLine{std::string(text), width};
}

}  // namespace

std::vector<VisibleLine> visibleLines(std::string_view text, const LineRoom& room, CharacterWidth widthOf)
{
    if (std::optional<VisibleLine> whole = wholeLineThatFits(text, room, widthOf))
        return {std::move(*whole)};
    std::vector<VisibleLine> lines;
    std::size_t at = 0;
    do
        lines.push_back(nextLine(text, at, room, widthOf));
    while (at < text.size() && static_cast<int>(lines.size()) < room.mostLines);
    return lines;
}

}  // namespace platform
