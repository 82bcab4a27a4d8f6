// The command's inputs: every accepted form of a colour, the boundaries, the malformed ones
// with their reasons; the RGB565 word widened and scaled back over all 65,536 words; palette
// files (GIMP, CSS, SCSS, LESS) line by line; and standard input split into lines, whatever
// its line ends, NUL bytes or line lengths.
#include "colour/readout.h"
#include "colour/colour_input.h"
#include "convert/input_conversion.h"
#include "convert/input_lines.h"
#include "convert/palette_file.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <optional>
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

TEST(ColourInputTest, AcceptedFormsAndBoundaries)
{
    struct Case {
        const char* text;
        Rgb expected;
    };
    // Words widen by repeating their top bits, as a 16-bit X server shows them: 0x8410 has
    // r5 16, g6 32, b5 16, giving 16 << 3 | 16 >> 2 = 132 and 32 << 2 | 32 >> 4 = 130. CSS
    // names and functions as CSS Color 4 defines them; hsl() worked through its formula:
    // hsl(120, 100%, 25%) has green l + a = 0.5 of 255 = 127.5, rounded up.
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
        {"0x0003", {0, 0, 24}},
        // Short words as display code writes them.
        {"0x1F", {0, 0, 255}},
        {"0x7E0", {0, 255, 0}},
        {"0x1", {0, 0, 8}},
        {"0XfFf", {8, 255, 255}},            // 0x0FFF: r5 1, g6 63, b5 31
        // CSS: #RGB doubles each digit.
        {"#FFF", {255, 255, 255}},
        {"#f80", {255, 136, 0}},
        {"red", {255, 0, 0}},
        {"Green", {0, 128, 0}},              // CSS's green, not X11's 0,255,0
        {"REBECCAPURPLE", {102, 51, 153}},
        {"cornflowerblue", {100, 149, 237}},
        {"lightgoldenrodyellow", {250, 250, 210}},
        {"grey", {128, 128, 128}},
        {"rgb(255,0,0)", {255, 0, 0}},
        {"RGB( 52 , 152 , 219 )", {52, 152, 219}},
        {"rgb(52 152 219)", {52, 152, 219}},
        {"rgba(52, 152, 219, 1)", {52, 152, 219}},
        {"rgb(52 152 219 / 100%)", {52, 152, 219}},
        {"rgb(100%, 50%, 0%)", {255, 128, 0}},    // 127.5 rounds up
        {"rgb(127.5, 0.4, 254.5)", {128, 0, 255}},
        {"hsl(0,100%,50%)", {255, 0, 0}},
        {"hsl(120 100% 25%)", {0, 128, 0}},
        {"hsl(240deg, 100%, 50%)", {0, 0, 255}},
        {"hsl(0.5turn 100% 50%)", {0, 255, 255}},
        {"hsl(-120, 100%, 50%)", {0, 0, 255}},
        {"hsla(60, 100%, 50%, 1.0)", {255, 255, 0}},
        {"hsl(0, 0%, 100%)", {255, 255, 255}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const ColourInput input = parseColourInput(c.text);
        ASSERT_TRUE(input.accepted()) << problemText(input.problem);
        EXPECT_EQ(input.colour, colour(c.expected));
    }
}

TEST(ColourInputTest, MalformedInputsAreRefusedWithTheirReason)
{
    struct Case {
        std::string text;
        InputProblem problem;
    };
    const Case cases[] = {
        {"#12345", InputProblem::HashDigits},
        {"#1234567", InputProblem::HashDigits},
        {"#12345G", InputProblem::HashDigits},
        {"#FFFF", InputProblem::HashDigits},
        {"#", InputProblem::HashDigits},
        {"# 123456", InputProblem::HashDigits},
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
        {",", InputProblem::ChannelCount},
        {"65536", InputProblem::WordRange},
        {"99999", InputProblem::WordRange},
        {"1234567", InputProblem::WordRange},
        {"-1", InputProblem::WordRange},
        {"", InputProblem::Empty},
        {" \t ", InputProblem::Empty},
        {"FFFF", InputProblem::BareHexWord},
        {"FC00 ", InputProblem::BareHexWord},
        {"0xF800,", InputProblem::LeftOver},
        {"#3498DB ; primary", InputProblem::LeftOver},
        {"1,2,3,4", InputProblem::LeftOver},
        {"red // accent", InputProblem::LeftOver},
        {"65535 ; white", InputProblem::LeftOver},
        {"rgb(1,2)", InputProblem::RgbFunction},
        {"rgb(1,2,3,4,5)", InputProblem::RgbFunction},
        {"rgb(1 2 3, 4)", InputProblem::RgbFunction},
        {"rgb(1,2,3 / 1)", InputProblem::RgbFunction},
        {"rgb(1,2,3", InputProblem::RgbFunction},
        {"rgb(1,2,x)", InputProblem::RgbFunction},
        {"rgb(1deg,2,3)", InputProblem::RgbFunction},
        {"rgb(256,0,0)", InputProblem::RgbRange},
        {"rgb(101%,0%,0%)", InputProblem::RgbRange},
        {"rgb(-1,0,0)", InputProblem::RgbRange},
        {"hsl(0,100%)", InputProblem::HslFunction},
        {"hsl(0kg,100%,50%)", InputProblem::HslFunction},
        {"hsl(0,120%,50%)", InputProblem::HslRange},
        {"rgba(255,0,0,0.5)", InputProblem::Alpha},
        {"rgb(255 0 0 / 0%)", InputProblem::Alpha},
        {"hsla(0,100%,50%,0)", InputProblem::Alpha},
        {"text", InputProblem::NotAColour},
        {"redd", InputProblem::NotAColour},
        {"transparent", InputProblem::NotAColour},
        {"12 34", InputProblem::NotAColour},
        {"+1", InputProblem::NotAColour},
        {"1e3", InputProblem::NotAColour},
        {"#FFFFFF\r", InputProblem::HashDigits},  // only a line's own CRLF end is taken off
        {std::string("0\0", 2), InputProblem::NotAColour},
        {"\xEF\xBC\x83" "FFFFFF", InputProblem::NotAColour},   // a full-width '#'
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("\"" + c.text + "\"");
        const ColourInput input = parseColourInput(c.text);
        EXPECT_FALSE(input.accepted());
        EXPECT_EQ(input.problem, c.problem) << problemText(input.problem);
    }
}

// A palette file's lines in order, each with what it must give: nothing for a line that holds
// no colour, else its name and colour, or the problem it is refused for.
struct PaletteLine {
    const char* text;
    bool colour;
    const char* name = "";
    Rgb expected = {};
    InputProblem problem = InputProblem::None;
};

void checkPaletteFile(const std::vector<PaletteLine>& lines)
{
    PaletteFile file;
    for (const PaletteLine& line : lines) {
        SCOPED_TRACE(line.text);
        const std::optional<LineInput> input = file.read(line.text);
        ASSERT_EQ(input.has_value(), line.colour);
        if (!input)
            continue;
        EXPECT_EQ(input->colour.problem, line.problem) << problemText(input->colour.problem);
        EXPECT_EQ(input->name, line.name);
        if (line.problem == InputProblem::None) {
            EXPECT_EQ(input->colour.colour, colour(line.expected));
        }
    }
}

TEST(PaletteFileTest, GimpPaletteHeaderCommentsAndChannelLines)
{
    // As GIMP writes a .gpl: channels right-aligned in decimal, a tab, then the name.
    checkPaletteFile({
        {"GIMP Palette", false},
        {"Name: ACME brand", false},
        {"Columns: 4", false},
        {"#", false},
        {"# from the style guide", false},
        {"0   0   0\tBlack", true, "Black", {0, 0, 0}},
        {"52 152 219\tDark Sky Blue", true, "Dark Sky Blue", {52, 152, 219}},
        {"255 255 255", true, "", {255, 255, 255}},
        {"1\t2\t3 Untitled", true, "Untitled", {1, 2, 3}},
        {"256 0 0\tToo red", true, "", {}, InputProblem::ChannelRange},
        {"1000 0 0 x", true, "", {}, InputProblem::ChannelRange},
        {"#FF8000", true, "", {255, 128, 0}},                  // the other forms still read
        {"accent #E74C3C", true, "accent", {231, 76, 60}},
        {"12 34", true, "", {}, InputProblem::NotAColour},    // two channels are no GIMP line
        {"1 2 3x", true, "", {}, InputProblem::NotAColour},
    });
}

TEST(PaletteFileTest, CssScssAndLessFilesAndCommentLines)
{
    checkPaletteFile({
        {"/* ACME brand colours */", false},
        {":root {", false},
        {"--primary: #3498db;", true, "--primary", {52, 152, 219}},
        {"--accent: rgb(231 76 60); /* warm */", true, "--accent", {231, 76, 60}},
        {"}", false},
        {"// SCSS", false},
        {"$primary: #3498DB;", true, "$primary", {52, 152, 219}},
        {"@primary: #3498DB;", true, "@primary", {52, 152, 219}},
        {"# ACME palette", false},
        {"#ACME palette", false},
        {"#FF0000", true, "", {255, 0, 0}},
        {"#12345G", true, "", {}, InputProblem::HashDigits},   // a mistyped colour, no comment
        {"brand-blue #1E88E5", true, "brand-blue", {30, 136, 229}},
        // Not a GIMP palette: its header words mean nothing here.
        {"GIMP Palette", true, "", {}, InputProblem::NotAColour},
        {"Columns: 16", true, "Columns", {0, 0, 132}},          // the word 16: b5 16 -> 16 << 3 | 16 >> 2
        {"0 0 0 Black", true, "", {}, InputProblem::NotAColour},
    });
}

// A colour alone is read as one in any file, and still ends the lines a palette may open with.
TEST(PaletteFileTest, PlainColoursReadAsThemselvesInEveryFile)
{
    checkPaletteFile({
        {"#3498DB", true, "", {52, 152, 219}},
        {"GIMP Palette", true, "", {}, InputProblem::NotAColour},   // only a first line opens one
        {"0 0 0 Black", true, "", {}, InputProblem::NotAColour},
    });
    // The word 255 is r5 0, g6 7, b5 31: green widens to 7 << 2 | 7 >> 4 = 28.
    checkPaletteFile({
        {"GIMP Palette", false},
        {"52, 152, 219", true, "", {52, 152, 219}},
        {"3498DB", true, "", {52, 152, 219}},
        {"255", true, "", {0, 28, 255}},
        {"#3498DB; // primary", true, "", {52, 152, 219}},
        {"0 0 0 Black", true, "Black", {0, 0, 0}},
    });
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

}  // namespace
