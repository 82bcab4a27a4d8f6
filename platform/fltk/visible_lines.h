// The lines of a caption that can show in its box, laid out as the toolkit lays out labels:
// a newline ends a line; with wrapping, a line breaks before a word that would pass the
// box's right edge and a word wider than the box stands alone; control characters show as
// ^X and a tab as spaces up to the next multiple of eight characters. Only what can be
// visible is laid out, so a text of any length gives a few short lines: the X server takes
// each in one request and no coordinate leaves the 16-bit range. It draws nothing.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace platform {

// The width of one character, given as its UTF-8 bytes (one byte for a byte that starts no
// valid character).
using CharacterWidth = double (*)(std::string_view character);

struct LineRoom {
    double width = 0;          // a line may pass it by one character at most, which is cut
    int mostLines = 1;
    bool wrap = false;
};

struct VisibleLine {
    std::string text;          // as drawn: control characters and tabs already spelled out
    double width = 0;
};

// At most `room.mostLines` lines, the first ones of the text; an empty text gives one empty line.
std::vector<VisibleLine> visibleLines(std::string_view text, const LineRoom& room, CharacterWidth widthOf);

// No line holds more characters than this, so that characters of no width (combining marks,
// joiners) cannot make a line long either.
inline constexpr int MostCharactersPerLine = 512;

}  // namespace platform
