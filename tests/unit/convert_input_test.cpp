// The command's inputs: every accepted form of a colour, the boundaries, the malformed ones
// with their reasons; the RGB565 word widened and scaled back over all 65,536 words; and
// standard input split into lines, whatever its line ends, NUL bytes or line lengths.
#include "colour/readout.h"
#include "colour/colour_input.h"
#include "convert/input_conversion.h"
#include "convert/input_lines.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

using namespace std::string_literals;

// Plain ints, so that the table rows can be written as three numbers; colour() turns them into the
// type the parser returns.
struct Rgb {
    int red, green, blue;
};

Color24 colour(Rgb rgb) { return makeColor24(rgb.red, rgb.green, rgb.blue); }

// The number of digits decides how bare digits are read: "00000" is a word, while six digits are a
// colour. Leading zeros do not mean octal ("08" is 8). In 0x0841 the fields are r5 1, g6 2 and b5
// 1, so 8.2, 8.1 and 8.2 all round to 8. The decimal words are the same values as hex ones: 63488
// is 0xF800 and 2016 is 0x07E0.
TEST(ColourInputTest, AcceptedFormsAndBoundaries)
{
    struct Case {
        const char* text;
        Rgb expected;
    };
    // Words widen as red = round(r5 * 255 / 31), green = round(g6 * 255 / 63): 0x8410 has
    // r5 16, g6 32, b5 16, giving 131.6 -> 132 and 129.5... -> 130.
    const Case cases[] = {
        {"#3498DB", {52, 152, 219}},
        {"#3498db", {52, 152, 219}},
        {"3498dB", {52, 152, 219}},
        {"0x3498DB", {52, 152, 219}},
        {"0X3498DB", {52, 152, 219}},
        {"52,152,219", {52, 152, 219}},
        {" 52 , 152 ,\t219 ", {52, 152, 219}},
        {"  #3498DB\t", {52, 152, 219}},
        {"#000000", {0, 0, 0}},
        {"FFFFFF", {255, 255, 255}},
        {"0xffffff", {255, 255, 255}},
        {"000255", {0, 2, 85}},              // six digits are always RRGGBB, never a word
        {"0,0,0", {0, 0, 0}},
        {"255,255,255", {255, 255, 255}},
        {"007,08,9", {7, 8, 9}},
        {"0xF800", {255, 0, 0}},
        {"0x07E0", {0, 255, 0}},
        {"0x001f", {0, 0, 255}},
        {"0x0000", {0, 0, 0}},
        {"0xFFFF", {255, 255, 255}},
        {"0x8410", {132, 130, 132}},
        {"0x0841", {8, 8, 8}},
        {"63488", {255, 0, 0}},
        {"31", {0, 0, 255}},
        {"0", {0, 0, 0}},
        {"00000", {0, 0, 0}},
        {"65535", {255, 255, 255}},
        {" 2016 ", {0, 255, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const ColourInput input = parseColourInput(c.text);
        ASSERT_TRUE(input.accepted()) << problemText(input.problem);
        EXPECT_EQ(input.colour, colour(c.expected));
    }
}

// The start or the shape of a text selects the reason. '#' and 0x each have their own, a comma
// leads to the channel reasons, and digits with or without a minus to the word range. The count
// comes before the range: "," has two empty parts and fails by count, while "1,,2" has three and
// fails by range.
TEST(ColourInputTest, MalformedInputsAreRefusedWithTheirReason)
{
    struct Case {
        // A std::string, not a pointer, because one row contains a NUL. As a C string it would end
        // there and be the valid input "0".
        std::string text;
        InputProblem problem;
    };
    const Case cases[] = {
        {"#12345", InputProblem::HashDigits},
        {"#1234567", InputProblem::HashDigits},
        {"#12345G", InputProblem::HashDigits},
        {"#", InputProblem::HashDigits},
        {"# 123456", InputProblem::HashDigits},
        {"0xFFF", InputProblem::PrefixDigits},
        {"0xFFFFF", InputProblem::PrefixDigits},
        {"0xFFFFFFF", InputProblem::PrefixDigits},
        {"0x", InputProblem::PrefixDigits},
        {"0xF80G", InputProblem::PrefixDigits},
        {"0x-1", InputProblem::PrefixDigits},
        {"256,0,0", InputProblem::ChannelRange},
        {"0,0,1000", InputProblem::ChannelRange},
        {"-1,0,0", InputProblem::ChannelRange},
        {"1,,2", InputProblem::ChannelRange},
        {"1.5,2,3", InputProblem::ChannelRange},
        {"1,2", InputProblem::ChannelCount},
        {"1,2,3,4", InputProblem::ChannelCount},
        {",", InputProblem::ChannelCount},
        {"65536", InputProblem::WordRange},
        {"99999", InputProblem::WordRange},
        {"1234567", InputProblem::WordRange},
        {"-1", InputProblem::WordRange},
        {"", InputProblem::Empty},
        {" \t ", InputProblem::Empty},
        {"text", InputProblem::NotAColour},
        {"red", InputProblem::NotAColour},
        {"FFFF", InputProblem::NotAColour},        // a word needs its 0x
        {"F800 ", InputProblem::NotAColour},
        {"12 34", InputProblem::NotAColour},
        {"+1", InputProblem::NotAColour},
        {"1e3", InputProblem::NotAColour},
        {"#FFFFFF\r", InputProblem::HashDigits},  // only a line's own CRLF end is taken off
        {std::string("0\0", 2), InputProblem::NotAColour},
        {"\xEF\xBC\x83" "FFFFFF", InputProblem::NotAColour},   // a full-width '#'
    };
    for (const Case& c : cases) {
        // The quotes make empty and blank texts visible in the trace.
        SCOPED_TRACE("\"" + c.text + "\"");
        const ColourInput input = parseColourInput(c.text);
        EXPECT_FALSE(input.accepted());
        EXPECT_EQ(input.problem, c.problem) << problemText(input.problem);
    }
}

// Standard input as the command reads it, from a file so that reads return whole blocks.
class InputLinesTest : public testing::Test {
protected:
    std::vector<InputLine> linesOf(const std::string& input)
    {
        FILE* file = std::tmpfile();
        std::fwrite(input.data(), 1, input.size(), file);
        // The reader works on the descriptor and knows nothing of stdio's buffer. The bytes must
        // reach the file, and the offset must go back to the start, before it reads.
        std::fflush(file);
        std::rewind(file);
        InputLines reader(fileno(file), [this] { ++waits; });
        std::vector<InputLine> lines;
        for (InputLine line; reader.next(line);) {
            // The line's text does not own its characters, so they are copied before the next call
            // to next().
            kept.emplace_back(line.text);
            lines.push_back(line);
        }
        EXPECT_EQ(reader.error(), 0);
        std::fclose(file);
        // Pointed at the copies only after the loop: while kept grows it may reallocate, and short
        // texts stored inside the string objects would move with it.
        for (std::size_t i = 0; i < lines.size(); ++i)
            lines[i].text = kept[i];
        return lines;
    }

    std::vector<std::string> kept;   // the texts outlive the reader
    // Counts the calls the reader makes to its callback and adds up over all linesOf() calls of
    // one test.
    int waits = 0;
};

// One input with each kind of line. The CR goes with its line end, an empty line still counts,
// blanks are kept as they are, a NUL does not end the text, and the last line needs no newline.
// The s suffix keeps the NUL in the literal.
TEST_F(InputLinesTest, LineEndsEmptyLinesAndNulBytes)
{
    const std::vector<InputLine> lines = linesOf("#FF0000\r\n\n  \nbad\0line\nlast"s);
    ASSERT_EQ(lines.size(), 5u);
    // The length 8 is needed: 3 + 1 + 4 bytes, where a plain literal would stop at "bad".
    const std::string expected[] = {"#FF0000", "", "  ", std::string("bad\0line", 8), "last"};
    for (std::size_t i = 0; i < lines.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(lines[i].text, expected[i]);
        EXPECT_EQ(lines[i].number, static_cast<long>(i + 1));
        EXPECT_FALSE(lines[i].cut);
    }
}

// A newline ends a line and does not start another. "\n" is therefore one empty line, while empty
// input has no line.
TEST_F(InputLinesTest, FinalNewlineAddsNoLineAndEmptyInputHasNone)
{
    EXPECT_EQ(linesOf("a\nb\n").size(), 2u);
    EXPECT_EQ(linesOf("a\nb").size(), 2u);
    EXPECT_EQ(linesOf("").size(), 0u);
    EXPECT_EQ(linesOf("\n").size(), 1u);
}

TEST_F(InputLinesTest, LinesAcrossBlocksKeepTheirTextAndLongOnesAreCut)
{
    const std::string blanks(200'000, ' ');
    const std::string filler(70'000, 'x');   // pushes the next line across the first block's end
    const std::vector<InputLine> lines =
        linesOf(filler + "\n#00FF00\r\n" + blanks + "0x07E0" + blanks + "\r\n" + std::string(300'000, 'z') + "\n1,2,3");
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_TRUE(lines[0].cut);
    EXPECT_EQ(lines[1].text, "#00FF00");
    EXPECT_EQ(parseColourInput(lines[2].text).colour, makeColor24(0, 255, 0)) << "blanks around a word are no content";
    EXPECT_FALSE(lines[2].cut);
    EXPECT_TRUE(lines[3].cut);
    EXPECT_LE(lines[3].text.size(), 64u * 1024) << "a long line must not be kept whole";
    // A cut line's remainder must be skipped up to its newline; otherwise it would turn up here as
    // a line of its own and shift the numbers.
    EXPECT_EQ(lines[4].text, "1,2,3");
    EXPECT_EQ(lines[4].number, 5);
    // The input is about 770,000 bytes, so it takes several blocks. The lower bound leaves the
    // exact block size open.
    EXPECT_GE(waits, 2) << "the output is flushed before each read";
}

// A message names the place, quotes the text with controls, quotes and backslashes escaped, gives
// the reason and ends with the accepted forms. Long texts are shortened: of 50 characters 40 stay,
// followed by "...". A line the reader had already cut gets the dots even when its text is short,
// as "zz" shows.
TEST(RefusalMessageTest, NamesTheInputEscapesControlsAndShortensLongTexts)
{
    struct Case {
        std::string where;
        std::string text;
        InputProblem problem;
        bool cut;
        std::string start;   // the message up to the list of accepted forms
    };
    const Case cases[] = {
        {"argument 2", "#12345", InputProblem::HashDigits, false,
         "quorvel-convert: argument 2: \"#12345\": '#' takes six hex digits; "},
        {"line 7", std::string("a\0b\x1B[2J\"\\", 9), InputProblem::NotAColour, false,
         "quorvel-convert: line 7: \"a\\x00b\\x1B[2J\\\"\\\\\": it is not a colour; "},
        // C1 controls (CSI as a character and as a bare byte) and a right-to-left override,
        // among characters that show as they are.
        {"line 8", "a\u009B2J\x9B\u202Eb\u2066é→", InputProblem::NotAColour, false,
         "quorvel-convert: line 8: \"a\\u009B2J\\x9B\\u202Eb\\u2066é→\": it is not a colour; "},
        {"line 1", std::string(50, 'a'), InputProblem::NotAColour, false,
         "quorvel-convert: line 1: \"" + std::string(40, 'a') + "...\": it is not a colour; "},
        {"line 3", "zz", InputProblem::NotAColour, true, "quorvel-convert: line 3: \"zz...\": it is not a colour; "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.where);
        const std::string message = refusalMessage(c.where, c.text, c.problem, c.cut);
        EXPECT_EQ(message.substr(0, c.start.size()), c.start);
        // This ending is the same for all problems, so it is compared once here and not repeated
        // in the table.
        EXPECT_EQ(message.substr(c.start.size()), "colours are #RRGGBB, RRGGBB, 0xRRGGBB, R,G,B, 0xWWWW or 0-65535\n");
    }
}

}  // namespace
