// The command's outputs: the readout's layout, lines in a format or a template, readouts one
// blank line apart, the palette listed in grid order against the palette table itself with
// [ROW] and [COL], and the colour meant by a screen's readings on the usual visuals.
#include "convert/colour_output.h"
#include "convert/palette_listing.h"
#include "convert/screen_colour.h"
#include "palette/palette.h"
#include "reference_formats.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <functional>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

namespace {

// What `write` sends to standard output, through a file.
std::string outputOf(const std::function<void(OutputStream&)>& write)
{
    FILE* file = std::tmpfile();
    OutputStream out(fileno(file));
    write(out);
    out.flush();
    std::rewind(file);
    std::string text;
    char chunk[4096];
    while (const std::size_t got = std::fread(chunk, 1, sizeof chunk, file))
        text.append(chunk, got);
    std::fclose(file);
    return text;
}

std::vector<std::string> linesOf(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream stream(text);
    for (std::string line; std::getline(stream, line);)
        lines.push_back(line);
    return lines;
}

TEST(ReadoutTest, LabelsValuesAndThePanelsColour)
{
    // (255, 31, 0): r5 31, g6 round(31 * 63 / 255) = 8, b5 0, so the word is 31 * 2048 +
    // 8 * 32 = 63744 = 0xF900; truncation takes g6 31 >> 2 = 7: 0xF8E0. Widened by repeating
    // the top bits, g6 8 shows as 8 << 2 = 32 and 7 as 28, as a 16-bit X server answers for
    // the pixels 0xF900 and 0xF8E0.
    EXPECT_EQ(readoutText(makeColor24(255, 31, 0), {"Input", "255,31,0"}),
              "Input           255,31,0\n"
              "RGB             255,31,0\n"
              "HEX             FF1F00\n"
              "RGB 16bit       249,0\n"
              "16bWORD         63744\n"
              "16bWORD hex     0xF900\n"
              "RGB 16bit hex   0xF9,0x00\n"
              "Swapped hex     0x00F9\n"
              "BGR hex         0x011F\n"
              "Truncated hex   0xF8E0\n"
              "Panel shows     255,32,0 #FF2000\n"
              "Truncated shows 255,28,0 #FF1C00\n");
    // (52, 152, 219): r5 6, g6 38, b5 27: 6 * 2048 + 38 * 32 + 27 = 13531 = 0x34DB; BGR
    // 27 * 2048 + 38 * 32 + 6 = 0xDCC6; the panel shows 6, 38, 27 as 6 << 3 | 6 >> 2 = 49,
    // 38 << 2 | 38 >> 4 = 154, 222. Truncation gives the same word, so no second line.
    EXPECT_EQ(readoutText(makeColor24(52, 152, 219), {"Screen", "pixel 10,20"}),
              "Screen          pixel 10,20\n"
              "RGB             52,152,219\n"
              "HEX             3498DB\n"
              "RGB 16bit       52,219\n"
              "16bWORD         13531\n"
              "16bWORD hex     0x34DB\n"
              "RGB 16bit hex   0x34,0xDB\n"
              "Swapped hex     0xDB34\n"
              "BGR hex         0xDCC6\n"
              "Truncated hex   0x34DB\n"
              "Panel shows     49,154,222 #319ADE\n");
}

TEST(ColourWriterTest, ReadoutsStandOneBlankLineApartAndOtherOutputsTakeALineEach)
{
    struct Case {
        const char* what;
        OutputStyle style;
        OutputFormat format;
        const char* templateText;
        std::string expected;
    };
    const Color24 white = makeColor24(255, 255, 255);
    const Color24 blue = makeColor24(0, 0, 255);
    const Case cases[] = {
        {"readout", OutputStyle::Readout, OutputFormat::Rgb, "",
         readoutText(white, {"Input", "a"}) + "\n" + readoutText(blue, {"Input", "b"})},
        {"format", OutputStyle::Format, OutputFormat::Rgb16bit, "", "255,255\n0,31\n"},
        {"format ignores the template", OutputStyle::Format, OutputFormat::HexHash, "[R]", "#FFFFFF\n#0000FF\n"},
        {"template", OutputStyle::Template, OutputFormat::Rgb, "c=0x[H-16bW]; // [R],[G],[B]",
         "c=0xFFFF; // 255,255,255\nc=0x001F; // 0,0,255\n"},
        {"empty template", OutputStyle::Template, OutputFormat::Rgb, "", "\n\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const OutputChoice choice{c.style, c.format, c.templateText};
        EXPECT_EQ(outputOf([&](OutputStream& out) {
                      ColourWriter writer(choice, out);
                      writer.write(white, {"Input", "a"});
                      writer.write(blue, {"Input", "b"});
                      EXPECT_EQ(writer.written(), 2u);
                  }),
                  c.expected);
    }
}

TEST(ColourWriterTest, TemplateGivesTheNameAsWrittenAndAsCIdentifier)
{
    struct Case {
        const char* templateText;
        const char* name;
        const char* identifier;
        const char* expected;
    };
    // (30, 136, 229) is #1E88E5: r5 round(30 * 31 / 255) = 4, g6 round(136 * 63 / 255) = 34,
    // b5 round(229 * 31 / 255) = 28: 4 * 2048 + 34 * 32 + 28 = 9308 = 0x245C.
    const Case cases[] = {
        {"#define [C-NAME] 0x[H-16bW] // [NAME]", "--brand-blue", "brand_blue",
         "#define brand_blue 0x245C // --brand-blue\n"},
        {"[C-NAME][C-NAME] [NAME]", "Dark Grey", "Dark_Grey", "Dark_GreyDark_Grey Dark Grey\n"},
        {"[NAME]:[R]", "", "", ":30\n"},
        // A name is text, never a template: GIMP lets a colour be named "[R]".
        {"[NAME] = [R]", "[R]", "R", "[R] = 30\n"},
        {"[NAME]|[C-NAME]", "brand [H-R] [C-NAME]", "brand", "brand [H-R] [C-NAME]|brand\n"},
        {"[C-NAME]/[NAME]", "--x", "[NAME]", "[NAME]/--x\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.templateText);
        const OutputChoice choice{OutputStyle::Template, OutputFormat::Rgb, c.templateText};
        EXPECT_EQ(outputOf([&](OutputStream& out) {
                      ColourWriter writer(choice, out);
                      writer.write(makeColor24(30, 136, 229), {"Input", "line", c.name, c.identifier});
                  }),
                  c.expected);
    }
    EXPECT_TRUE(templateNeedsIdentifiers({OutputStyle::Template, OutputFormat::Rgb, "x [C-NAME]"}));
    EXPECT_FALSE(templateNeedsIdentifiers({OutputStyle::Template, OutputFormat::Rgb, "x [NAME] [c-name]"}));
    EXPECT_FALSE(templateNeedsIdentifiers({OutputStyle::Format, OutputFormat::Rgb, "[C-NAME]"}));
}

// Every format, and a template of every wildcard around a name, over 4,096 colours that take
// each channel through all its 256 values, against the plain second implementation the
// format fuzzer holds the picker's texts against (printf, RGB565 by its percentage formula).
TEST(ColourWriterTest, EveryFormatAndWildcardAgreesWithThePlainReference)
{
    std::vector<Color24> colours;
    for (int i = 0; i < 4096; ++i)
        colours.push_back(makeColor24(i % 256, i * 7 % 256, (i * 13 + i / 256) % 256));
    std::string colourWildcards;
    for (const std::string_view wildcard : templateWildcards())
        colourWildcards.append(wildcard).append(" ");
    const std::string everyWildcard = "[NAME] " + colourWildcards + "[C-NAME]";

    const int yourString = static_cast<int>(OutputFormat::YourString);
    for (int format = 0; format <= yourString; ++format) {
        SCOPED_TRACE(format);
        const OutputChoice choice = format == yourString
                                        ? OutputChoice{OutputStyle::Template, OutputFormat::Rgb, everyWildcard}
                                        : OutputChoice{OutputStyle::Format, static_cast<OutputFormat>(format), ""};
        std::string expected;
        for (const Color24 colour : colours)
            expected += format == yourString
                            ? "name " + reference::formatText(yourString, colour, colourWildcards) + "identifier\n"
                            : reference::formatText(format, colour, "") + "\n";
        EXPECT_EQ(outputOf([&](OutputStream& out) {
                      ColourWriter writer(choice, out);
                      for (const Color24 colour : colours)
                          writer.write(colour, {"Input", "line", "name", "identifier"});
                  }),
                  expected);
    }
}

std::string paletteOutput(const OutputChoice& choice)
{
    return outputOf([&](OutputStream& out) {
        ColourWriter writer(choice, out);
        listPalette(writer, choice);
    });
}

TEST(PaletteListingTest, ListsTheTableRowByRowInHex)
{
    const std::vector<std::string> lines = linesOf(paletteOutput({OutputStyle::Format, OutputFormat::Hex, ""}));
    ASSERT_EQ(lines.size(), 950u);
    for (std::size_t entry = 0; entry < lines.size(); ++entry) {
        char expected[7];
        std::snprintf(expected, sizeof expected, "%02X%02X%02X", PaletteTable[3 * entry], PaletteTable[3 * entry + 1],
                      PaletteTable[3 * entry + 2]);
        ASSERT_EQ(lines[entry], expected) << "row " << entry / 19 << ", column " << entry % 19 << " (from 0)";
    }
}

TEST(PaletteListingTest, TemplateKnowsRowAndColumnFromOne)
{
    const std::vector<std::string> lines =
        linesOf(paletteOutput({OutputStyle::Template, OutputFormat::Rgb, "#define SWATCH_[ROW]_[COL] 0x[H-16bW]"}));
    ASSERT_EQ(lines.size(), 950u);
    // Row 1 column 1 is (26, 0, 0): r5 round(26 * 31 / 255) = 3, 3 * 2048 = 0x1800; row 1
    // column 10 is pure red; row 2 column 1 is (26, 3, 0): g6 round(3 * 63 / 255) = 1, so
    // 0x1800 + 32 = 0x1820; row 50 column 19 is white.
    EXPECT_EQ(lines[0], "#define SWATCH_1_1 0x1800");
    EXPECT_EQ(lines[9], "#define SWATCH_1_10 0xF800");
    EXPECT_EQ(lines[19], "#define SWATCH_2_1 0x1820");
    EXPECT_EQ(lines[949], "#define SWATCH_50_19 0xFFFF");
}

TEST(PaletteListingTest, RowAndColumnGoFirstAndOnlyInAPaletteTemplate)
{
    // "[[ROW]]" becomes "[1]" before the colour's steps; "[R[COL]]" becomes "[R1]", no wildcard.
    const std::vector<std::string> lines =
        linesOf(paletteOutput({OutputStyle::Template, OutputFormat::Rgb, "[[ROW]] [R[COL]] [R]"}));
    EXPECT_EQ(lines[0], "[1] [R1] 26");
    const std::string readout = paletteOutput({});
    EXPECT_EQ(readout.substr(0, readout.find('\n')), "Swatch          row 1, column 1");
    EXPECT_NE(readout.find("\n\nSwatch          row 50, column 19\nRGB             255,255,255\n"), std::string::npos);
}

TEST(ScreenColourTest, ColormapChannelsAndPortalFractionsRoundToNearest)
{
    // 0x8080 is 128 * 257, exactly 128 of 255; 0x0080 is 0.498 of a step, so 0. A 16-bit
    // Xvfb answers 0x1818 for blue 3 of 31 (24) and 0x8282 for green 32 of 63 (130).
    EXPECT_EQ(colourOf16BitChannels(0xFFFF, 0x8080, 0), makeColor24(255, 128, 0));
    EXPECT_EQ(colourOf16BitChannels(0x7F7F, 0x0101, 0x0080), makeColor24(127, 1, 0));
    EXPECT_EQ(colourOf16BitChannels(0, 0x8282, 0x1818), makeColor24(0, 130, 24));

    struct Case {
        double red, green, blue;
        std::optional<Color24> expected;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const Case cases[] = {
        {0.0, 1.0, 0.5, makeColor24(0, 255, 128)},      // 127.5 rounds away from zero
        {0.2, 0.596, 0.859, makeColor24(51, 152, 219)},   // 51.0, 151.98, 219.05
        {-0.1, 1.2, 0.001, makeColor24(0, 255, 0)},       // outside 0-1: held at the ends
        {nan, 0.0, 0.0, std::nullopt},
        {0.0, 0.0, std::numeric_limits<double>::infinity(), std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.red << ", " << c.green << ", " << c.blue);
        EXPECT_EQ(colourOfFractions(c.red, c.green, c.blue), c.expected);
    }
}

}  // namespace
