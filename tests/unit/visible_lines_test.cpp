// The lines of a caption that can show in a box, with made-up widths: every character 6
// pixels, "i" 2 and the combining acute accent (U+0301) none. Expected lines follow the
// toolkit's own label layout, worked out by hand.
#include "platform/fltk/visible_lines.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using platform::LineRoom;
using platform::MostCharactersPerLine;
using platform::visibleLines;

// One character in two bytes, so 1 << 19 copies make 1 MB.
const std::string Acute = "\xCC\x81";

double madeUpWidth(std::string_view character)
{
    if (character == "i")
        return 2;
    // Takes a whole character, not a byte: "ü" is two bytes long and still 6 wide.
    return character == Acute ? 0 : 6;
}

// Keeps only the text of the lines; their widths are checked in the test of long texts.
std::vector<std::string> linesOf(std::string_view text, LineRoom room)
{
    std::vector<std::string> texts;
    for (const platform::VisibleLine& line : visibleLines(text, room, madeUpWidth))
        texts.push_back(line.text);
    return texts;
}

std::string repeated(std::string_view unit, std::size_t times)
{
    std::string text;
    for (std::size_t i = 0; i < times; ++i)
        text += unit;
    return text;
}

TEST(VisibleLines, LaysOutAsTheToolkitDoesButOnlyWhatCanShow)
{
    // 60 pixels hold ten characters of 6, and the 30 of the unwrapped room hold five.
    const LineRoom wrapped{.width = 60, .mostLines = 3, .wrap = true};
    const LineRoom unwrapped{.width = 30, .mostLines = 3, .wrap = false};
    struct LayoutCase {
        const char* what;
        std::string text;
        LineRoom room;
        std::vector<std::string> lines;
    };
    // Some of the sums: "aaa bbb" is 7 * 6 = 42 wide and passes 40, so the line breaks after
    // "aaa", and "ddd" would be a fourth line. Eleven "x" are 66 wide, the first width past 60, so
    // the cut keeps the character that crosses the edge; "first " ends the same way at 36 in a
    // room of 30. The tab after two characters becomes six spaces. The literal with \x01 is split
    // because the "a" after it would otherwise be read as another hex digit.
    const LayoutCase cases[] = {
        {"empty text", "", wrapped, {""}},
        {"fits on one line", "ab cd", wrapped, {"ab cd"}},
        {"a line exactly as wide as the box fits", "aaaaaaaaaa", wrapped, {"aaaaaaaaaa"}},
        {"spaces at the end of a line stay", "ab  ", wrapped, {"ab  "}},
        {"the character limit ends a line that would fit", std::string(600, 'i'), {2000, 2, false},
         {std::string(MostCharactersPerLine, 'i')}},
        {"breaks before the word that would pass the edge", "aaa bbb ccc ddd", {40, 3, true}, {"aaa", "bbb", "ccc"}},
        {"narrow characters fit more", "iiiii iiiii iiiii", wrapped, {"iiiii iiiii iiiii"}},
        {"a word wider than the box stands alone, cut after the edge",
         "ab " + std::string(1000, 'x') + " cd", wrapped, {"ab", std::string(11, 'x'), "cd"}},
        {"spaces at the start of a line stay", "   aaaaaaaaaaa", {30, 3, true}, {"   aaa"}},
        {"newlines end lines, empty ones too", "a\n\nb\n", wrapped, {"a", "", "b"}},
        {"without wrapping only newlines end lines", "first line\nsecond line", unwrapped, {"first ", "second"}},
        {"no more lines than asked for", repeated("x\n", 1000), wrapped, {"x", "x", "x"}},
        {"control characters as ^X", "\x01" "a\x1b\x7f", wrapped, {"^Aa^[^?"}},
        {"a tab runs to the next stop of eight", "ab\tc", {120, 3, true}, {"ab      c"}},
        {"multi-byte characters stay whole", "Grüße 🎨", wrapped, {"Grüße 🎨"}},
        {"a broken sequence stays byte by byte", "a\xE2\x82z", wrapped, {"a\xE2\x82z"}},
    };
    for (const LayoutCase& layout : cases) {
        SCOPED_TRACE(layout.what);
        EXPECT_EQ(linesOf(layout.text, layout.room), layout.lines);
    }
}

// Texts of any length give lines no wider than the box plus one character and no longer
// than the character limit, so each line is one small request at small coordinates.
TEST(VisibleLines, AnyLengthGivesShortLines)
{
    const LineRoom label{.width = 315, .mostLines = 2, .wrap = true};
    struct LongCase {
        const char* what;
        std::string text;
    };
    // Shifts run from left to right, so 2 << 20 >> 5 is 65536 copies of the sentence. The other
    // cases each strain one limit: a word with no place to break, blanks, line ends, characters
    // that double when shown, and text that never gains width.
    const LongCase cases[] = {
        {"2 MB of words", repeated("The quick brown fox jumps over the lazy dog ", 2 << 20 >> 5)},
        {"2 MB in one word", std::string(2 << 20, 'W')},
        {"2 MB of spaces", std::string(2 << 20, ' ')},
        {"2 MB of newlines", std::string(2 << 20, '\n')},
        {"2 MB of control characters", std::string(2 << 20, '\x01')},
        {"1 MB of characters without width", repeated(Acute, 1 << 19)},
    };
    for (const LongCase& longCase : cases) {
        SCOPED_TRACE(longCase.what);
        const std::vector<platform::VisibleLine> lines = visibleLines(longCase.text, label, madeUpWidth);
        // Two is the label's mostLines, reached however many newlines the text holds.
        EXPECT_LE(lines.size(), 2u);
        for (const platform::VisibleLine& line : lines) {
            // 12 pixels allow for one control character past the edge, since its ^X form is two
            // characters of 6.
            EXPECT_LE(line.width, label.width + 12);
            // A UTF-8 character takes at most four bytes, which turns the limit on characters into
            // one on bytes. The accents need it: without width, they never reach the edge of the
            // box.
            EXPECT_LE(line.text.size(), 4u * MostCharactersPerLine);
        }
    }
}

}  // namespace
