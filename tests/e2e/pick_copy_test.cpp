// Picking a colour on the real program under openbox: a left click marks the swatch and
// puts its colour on the clipboard in the chosen format, as another program reads it; the
// readout follows the pointer; the window minimises if asked; the text outlives the program.
// Expected texts are worked out by hand from the palette's colours, not by the program's code.

// GoogleTest first: Xlib defines None and Bool as macros, which its own names would hit.
#include <gtest/gtest.h>

#include "clipboard_client.h"
#include "close_requests.h"
#include "expected_grid.h"
#include "picker_controls.h"
#include "picker_run.h"
#include "program_processes.h"
#include "program_sentinel.h"
#include "readout.h"
#include "text_typing.h"
#include "window_lookup.h"
#include "window_manager_requests.h"
#include "window_state.h"
#include "x_input.h"
#include "x_properties.h"

#include <X11/keysym.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <csignal>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace {

constexpr auto ClipboardTimeout = 5s;
constexpr auto WindowTimeout = 15s;
constexpr auto ExitTimeout = 5s;
constexpr auto RedrawTimeout = 5s;

constexpr Rgb Black{0, 0, 0};
constexpr Rgb White{255, 255, 255};

constexpr ScreenRect LastCopyBox = controlBox(LastCopyLabel);

const std::string OtherProgramsText = "held by another program";

bool showsSomething(const ScreenBlock& block, Rgb background)
{
    return std::any_of(block.pixels.begin(), block.pixels.end(), [&](Rgb pixel) { return pixel != background; });
}

std::string describe(const std::optional<std::string>& text)
{
    return text ? "\"" + *text + "\"" : std::string("nothing readable");
}

class PickCopyTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(run.waitForMainWindow());
        otherProgram.emplace(run.server().displayName);
        ASSERT_TRUE(otherProgram->connected());
    }

    // Another program takes the clipboard first, so that only this click can put `expected` there.
    testing::AssertionResult clickCopies(ClientPoint point, const std::string& expected)
    {
        if (!otherProgram->takeClipboard(OtherProgramsText))
            return testing::AssertionFailure() << "the other program could not take the clipboard";
        clickAt(run, point);
        std::optional<std::string> held;
        if (waitUntil([&] { return (held = otherProgram->readText(1s)) == expected; }, ClipboardTimeout))
            return testing::AssertionSuccess();
        return testing::AssertionFailure() << "a click at " << point << " should copy \"" << expected
                                           << "\"; the clipboard holds " << describe(held);
    }

    // The clipboard still belongs to the other program and holds its text.
    testing::AssertionResult clipboardUntouched()
    {
        if (otherProgram->clipboardOwner() != otherProgram->window())
            return testing::AssertionFailure() << "the clipboard changed hands; it holds "
                                               << describe(otherProgram->readText());
        const std::optional<std::string> held = otherProgram->readText();
        if (held != OtherProgramsText)
            return testing::AssertionFailure() << "the clipboard holds " << describe(held);
        return testing::AssertionSuccess();
    }

    // Nothing, with the failure reported, when the readout could not be read.
    std::optional<ScreenBlock> readoutAt(ClientPoint point) const
    {
        run.movePointerTo(point);
        return handledReadout(run);
    }

    // The last-copy label once it has changed from `before` to show a copy, with text unless
    // the copy is empty. It only ever changes for a copy.
    ScreenBlock lastCopyLabelAfter(const ScreenBlock& before, bool withText) const
    {
        const Rgb face = run.pixelAt(PanelBackground.x, PanelBackground.y);
        ScreenBlock label;
        EXPECT_TRUE(waitUntil([&] { label = run.blockAt(LastCopyBox);
                                    return label != before && showsSomething(label, face) == withText; },
                              RedrawTimeout))
            << "the last-copy label never showed the copy; it shows " << label;
        return label;
    }

    PickerRun run;
    std::optional<ClipboardClient> otherProgram;
};

struct SwatchTexts {
    const char* colour;
    ClientPoint click;                             // anywhere in the swatch
    std::array<std::string, FormatCount> texts;    // in the order of the format options
};

// rgByte = r5 * 8 + g6 / 8, gbByte = (g6 % 8) * 32 + b5, with r5 = round(red * 31 / 255),
// g6 = round(green * 63 / 255), b5 = round(blue * 31 / 255); the template is the field's first text.
const SwatchTexts PaletteSwatches[] = {
    {"(26, 0, 0), row 0 column 0", {11, 11},
     {"26,0,0", "24,0", "6144", "1A0000", "#1A0000", "TFT_RGBToColor16bit(26,0,0)",
      "Your string 26 0 0 - 24 0 - 6144 - 1A 00 00"}},
    {"pure red, row 0 column 9", {118, 2},
     {"255,0,0", "248,0", "63488", "FF0000", "#FF0000", "TFT_RGBToColor16bit(255,0,0)",
      "Your string 255 0 0 - 248 0 - 63488 - FF 00 00"}},
    {"(128, 16, 0), row 1 column 4", {58, 19},
     {"128,16,0", "128,128", "32896", "801000", "#801000", "TFT_RGBToColor16bit(128,16,0)",
      "Your string 128 16 0 - 128 128 - 32896 - 80 10 00"}},
    {"(6, 51, 0), row 16 column 1: rounding gives r5 1 and g6 13", {14, 209},
     {"6,51,0", "9,160", "2464", "063300", "#063300", "TFT_RGBToColor16bit(6,51,0)",
      "Your string 6 51 0 - 9 160 - 2464 - 06 33 00"}},
    {"pure blue, row 33 column 9", {127, 438},
     {"0,0,255", "0,31", "31", "0000FF", "#0000FF", "TFT_RGBToColor16bit(0,0,255)",
      "Your string 0 0 255 - 0 31 - 31 - 00 00 FF"}},
    {"(255, 204, 249), row 42 column 17: rounding gives g6 50 and b5 30", {232, 557},
     {"255,204,249", "254,94", "65118", "FFCCF9", "#FFCCF9", "TFT_RGBToColor16bit(255,204,249)",
      "Your string 255 204 249 - 254 94 - 65118 - FF CC F9"}},
    {"white, row 49 column 18", {235, 638},
     {"255,255,255", "255,255", "65535", "FFFFFF", "#FFFFFF", "TFT_RGBToColor16bit(255,255,255)",
      "Your string 255 255 255 - 255 255 - 65535 - FF FF FF"}},
};

TEST_F(PickCopyTest, EachFormatCopiesThePickedSwatchAndShowsItUnderTheGrid)
{
    const Rgb face = run.pixelAt(PanelBackground.x, PanelBackground.y);
    ScreenBlock label = run.blockAt(LastCopyBox);
    EXPECT_FALSE(showsSomething(label, face)) << "the last-copy label shows text before a copy";
    struct Shown {
        std::string text;
        ScreenBlock label;
    };
    std::vector<Shown> shown;
    for (int format = 0; format < FormatCount; ++format) {
        clickAt(run, formatOption(format));
        for (const SwatchTexts& swatch : PaletteSwatches) {
            const std::string& expected = swatch.texts[format];
            SCOPED_TRACE(std::string(formatCaption(format)) + ", " + swatch.colour + ": \"" + expected + "\"");
            ASSERT_TRUE(clickCopies(swatch.click, expected));

            label = lastCopyLabelAfter(label, true);
            for (const Shown& earlier : shown) {
                if (earlier.text == expected)
                    EXPECT_EQ(label, earlier.label) << "the same text showed differently before";
                else
                    EXPECT_NE(label, earlier.label) << "the label looks as it did for \"" << earlier.text << "\"";
            }
            shown.push_back({expected, label});
        }
    }
}

// In the first format, "RGB": a gap line belongs to the swatch left of it or above it.
TEST_F(PickCopyTest, GapLinesPickTheirSwatch)
{
    struct ClickCase {
        const char* where;
        ClientPoint click;
        const char* expected;
    };
    const ClickCase cases[] = {
        {"crossing of gap lines below and right of row 0, column 0", {12, 12}, "26,0,0"},
        {"vertical gap line right of row 3, column 0 (base FF5F00)", {12, 40}, "26,10,0"},
        {"horizontal gap line below row 1, column 7 (base FF1F00)", {100, 25}, "204,25,0"},
        {"bottom-right pixel of the palette", {246, 649}, "255,255,255"},
    };
    for (const ClickCase& click : cases) {
        SCOPED_TRACE(click.where);
        EXPECT_TRUE(clickCopies(click.click, click.expected));
    }
}

// The 9 x 9 pixels around a swatch centre, drawn as in MarkerPattern: '.' for the swatch
// colour, '?' for any colour that should not be there.
std::string sketchAroundCentre(const ScreenBlock& block, Rgb swatch)
{
    std::string sketch;
    for (int y = 0; y < block.area.height; ++y) {
        for (int x = 0; x < block.area.width; ++x) {
            const Rgb pixel = block.at(x, y);
            sketch += pixel == swatch ? '.' : pixel == Black ? 'B' : pixel == White ? 'W' : '?';
        }
        sketch += '\n';
    }
    return sketch;
}

// The same for a swatch with the marker at its centre, or without it: a ring of the swatch
// colour always surrounds the marker's 7 x 7 square.
std::string expectedSketch(bool marked)
{
    std::string sketch;
    for (int dy = -4; dy <= 4; ++dy) {
        for (int dx = -4; dx <= 4; ++dx)
            sketch += marked && std::abs(dx) <= 3 && std::abs(dy) <= 3 ? MarkerPattern[dy + 3][dx + 3] : '.';
        sketch += '\n';
    }
    return sketch;
}

// A click outside the 247 x 650 palette, often the one that raises the window, leaves the
// last pick on the clipboard, in the last-copy label and under the marker.
TEST_F(PickCopyTest, ClicksBesideThePaletteCopyNothing)
{
    const ClientPoint outside[] = {
        {247, 300},        // first column right of the palette
        {100, 650},        // first row below it
        {320, 710},        // right margin, at the bottom
        PanelBackground,
        {260, 170},        // copy hint text
        {255, 18},         // red value label
        {255, 58},         // hex value label
        {255, 110},        // word value label
        {150, 700},        // last-copy frame
    };
    constexpr Rgb Orange{128, 16, 0};                       // row 1, column 4
    constexpr ScreenRect AroundOrange{58 - 4, 19 - 4, 9, 9};
    const auto markedOrange = [&] {
        return sketchAroundCentre(run.blockAt(AroundOrange), Orange) == expectedSketch(true);
    };
    const ScreenBlock empty = run.blockAt(LastCopyBox);
    ASSERT_TRUE(clickCopies({58, 19}, "128,16,0"));
    const ScreenBlock label = lastCopyLabelAfter(empty, true);
    run.movePointerTo(PanelBackground);
    ASSERT_TRUE(waitUntil(markedOrange, RedrawTimeout));
    for (ClientPoint click : outside) {
        SCOPED_TRACE(testing::Message() << "click at " << click);
        clickAt(run, click);
        // The info window opening and closing after it shows that the program handled the click.
        ASSERT_TRUE(infoWindowOpensAndCloses(run, InfoOpening::ClickOnInfo));
        EXPECT_EQ(otherProgram->readText(), "128,16,0");
        // Where the info window lay is drawn again after it closes.
        EXPECT_TRUE(waitUntil([&] { return run.blockAt(LastCopyBox) == label; }, RedrawTimeout));
        EXPECT_TRUE(waitUntil(markedOrange, RedrawTimeout));
    }
}

TEST_F(PickCopyTest, MarkerStandsOnThePickedSwatchOnlyAndLeavesItsColourBehind)
{
    struct MarkedSwatch {
        ClientPoint centre;
        Rgb colour;
    };
    const MarkedSwatch orange{{58, 19}, {128, 16, 0}};     // row 1, column 4
    const MarkedSwatch darkRed{{6, 6}, {26, 0, 0}};        // row 0, column 0
    const MarkedSwatch white{WhiteSwatchCentre, White};
    const MarkedSwatch swatches[] = {orange, darkRed, white};

    struct PickStep {
        const char* what;
        ClientPoint click;
        const char* copied;
        ClientPoint markerCentre;
    };
    const PickStep steps[] = {
        {"top-left pixel of row 1, column 4", {52, 13}, "128,16,0", orange.centre},
        {"crossing of gap lines after row 0, column 0", {12, 12}, "26,0,0", darkRed.centre},
        {"the marked swatch again, on its marker", {6, 6}, "26,0,0", darkRed.centre},
        {"bottom-right pixel of the palette", {246, 649}, "255,255,255", white.centre},
    };
    const auto sketchOf = [&](const MarkedSwatch& swatch) {
        return sketchAroundCentre(run.blockAt({swatch.centre.x - 4, swatch.centre.y - 4, 9, 9}), swatch.colour);
    };
    const auto expectedFor = [](const MarkedSwatch& swatch, const PickStep& step) {
        std::string expected = expectedSketch(swatch.centre.x == step.markerCentre.x &&
                                              swatch.centre.y == step.markerCentre.y);
        if (swatch.colour == White)   // the marker's white inside cannot be told from the swatch
            std::replace(expected.begin(), expected.end(), 'W', '.');
        return expected;
    };
    ASSERT_TRUE(focusInfoButton(run));
    for (const PickStep& step : steps) {
        SCOPED_TRACE(step.what);
        ASSERT_TRUE(clickCopies(step.click, step.copied));
        run.movePointerTo(PanelBackground);
        // Some steps must leave the grid as it was: what shows is read once the program has
        // painted after the pick, and where the info window lay, once it has painted again.
        ASSERT_TRUE(infoWindowOpensAndCloses(run, InfoOpening::SpaceOnInfo));
        waitUntil([&] { return std::ranges::all_of(swatches, [&](const MarkedSwatch& swatch) {
                               return sketchOf(swatch) == expectedFor(swatch, step); }); },
                  RedrawTimeout);
        for (const MarkedSwatch& swatch : swatches) {
            SCOPED_TRACE(testing::Message() << "swatch centred at " << swatch.centre);
            EXPECT_EQ(sketchOf(swatch), expectedFor(swatch, step));
        }
    }
}

TEST_F(PickCopyTest, TypedTemplateTakesEffectAtTheNextCopyAndShowsLiterally)
{
    struct TemplateCase {
        const char* typed;
        ClientPoint swatch;
        const char* expected;
    };
    const TemplateCase cases[] = {
        {"mail", WhiteSwatchCentre, "mail"},
        {"mail@host & [R]-[H-G]", WhiteSwatchCentre, "mail@host & 255-FF"},
        {"[R][r][16BW][16bW]", WhiteSwatchCentre, "255[r][16BW]65535"},   // only the exact case
        {"[RG[G]]", {58, 19}, "128"},   // (128, 16, 0): "[G]" gives 16, and "[RG16]" then gives 128
        {"", WhiteSwatchCentre, ""},
    };
    std::vector<ScreenBlock> labels{run.blockAt(LastCopyBox)};   // before any copy
    clickAt(run, controlCentre(FormatYourStringOption));
    for (const TemplateCase& typed : cases) {
        SCOPED_TRACE(testing::Message() << "template \"" << typed.typed << "\"");
        clickAt(run, controlCentre(TemplateField));
        pressKeys(run.display(), {XK_Control_L, XK_a});
        pressKeys(run.display(), {XK_BackSpace});
        ASSERT_TRUE(typeText(run.display(), typed.typed)) << "a character has no key on the server";
        EXPECT_TRUE(clickCopies(typed.swatch, typed.expected));
        labels.push_back(lastCopyLabelAfter(labels.back(), *typed.expected != '\0'));
    }
    EXPECT_NE(labels[1], labels[2]) << "the last-copy label drops the text from \"@\" on";
}

// All twenty-two wildcards as display code pastes them: the channels, the rounded word and
// its bytes, the byte-swapped word, the BGR word, and the truncating libraries' color565()
// word with the same forms of it.
TEST_F(PickCopyTest, EveryWildcardCopiesWhatDisplayCodeTakes)
{
    const char* const templateText =
        "[R],[G],[B] #[H-R][H-G][H-B] [16bW] [RG16],[GB16] fill(0x[H-16bW]); {0x[H-RG16], 0x[H-GB16]} "
        "swap 0x[H-16bS] bgr 0x[H-BGR16] color565 0x[H-T16bW] [T16bW] [TRG16],[TGB16] "
        "{0x[H-TRG16], 0x[H-TGB16]} swap565 0x[H-T16bS] bgr565 0x[H-TBGR16]";
    struct SwatchCase {
        const char* colour;
        ClientPoint click;
        const char* expected;
    };
    const SwatchCase cases[] = {
        // Green 31 rounds to 8 of 63 but truncates to 7: 0xF900 against 0xF8E0; the truncated
        // BGR word is 0 << 11 | 7 << 5 | 31.
        {"(255, 31, 0), row 1 column 9", {120, 18},
         "255,31,0 #FF1F00 63744 249,0 fill(0xF900); {0xF9, 0x00} swap 0x00F9 bgr 0x011F color565 0xF8E0 "
         "63712 248,224 {0xF8, 0xE0} swap565 0xE0F8 bgr565 0x00FF"},
        // Every channel rounds down: 29, 59, 29 against 30, 60, 30 truncated.
        {"(240, 240, 240), row 49 column 17", {226, 643},
         "240,240,240 #F0F0F0 61309 239,125 fill(0xEF7D); {0xEF, 0x7D} swap 0x7DEF bgr 0xEF7D color565 0xF79E "
         "63390 247,158 {0xF7, 0x9E} swap565 0x9EF7 bgr565 0xF79E"},
    };
    clickAt(run, controlCentre(FormatYourStringOption));
    clickAt(run, controlCentre(TemplateField));
    pressKeys(run.display(), {XK_Control_L, XK_a});
    pressKeys(run.display(), {XK_BackSpace});
    ASSERT_TRUE(typeText(run.display(), templateText)) << "a character has no key on the server";
    for (const SwatchCase& swatch : cases) {
        SCOPED_TRACE(swatch.colour);
        EXPECT_TRUE(clickCopies(swatch.click, swatch.expected));
    }
}

TEST_F(PickCopyTest, ReleasesOverControlsCopyNothing)
{
    struct Release {
        const char* over;
        ClientPoint point;
    };
    const Release releases[] = {
        {"the \"HEX\" option", controlCentre(FormatHexOption)},
        {"the template field", controlCentre(TemplateField)},
        {"the \"Stay\" option", controlCentre(StayOption)},
    };
    ASSERT_TRUE(otherProgram->takeClipboard(OtherProgramsText));
    for (const Release& release : releases) {
        SCOPED_TRACE(release.over);
        clickAt(run, release.point);
        // A release over INFO follows, the last checked: the info window it opens, and closes
        // again, shows that the program has handled both.
        ASSERT_TRUE(infoWindowOpensAndCloses(run, InfoOpening::ClickOnInfo));
        EXPECT_TRUE(clipboardUntouched());
    }
}

TEST_F(PickCopyTest, ReadoutFollowsThePointerAndHoldsTheSwatchOverItsMarker)
{
    const ClientPoint orangeCentre{58, 19};   // row 1, column 4: (128, 16, 0)
    ASSERT_TRUE(focusInfoButton(run));
    const std::optional<ScreenBlock> black = readoutAt(PanelBackground);
    const std::optional<ScreenBlock> white = readoutAt(WhiteSwatchCentre);
    const std::optional<ScreenBlock> red = readoutAt(RedSwatchCentre);
    const std::optional<ScreenBlock> orange = readoutAt({orangeCentre.x - 4, orangeCentre.y});
    ASSERT_TRUE(black && white && red && orange);
    EXPECT_NE(black, white);
    EXPECT_NE(black, red);
    EXPECT_NE(red, orange);
    EXPECT_NE(orange, black);
    ASSERT_TRUE(clickCopies(orangeCentre, "128,16,0"));
    EXPECT_EQ(handledReadout(run), orange) << "right after the pick";

    struct PointerStep {
        const char* where;
        ClientPoint point;
        const std::optional<ScreenBlock>& readout;
    };
    const PointerStep steps[] = {
        {"4 left of the marker centre, on the swatch", {54, 19}, orange},
        {"the marker's white centre, coming from the swatch", orangeCentre, orange},
        {"the marker's black rim", {55, 19}, orange},
        {"the gap line below the swatch", {60, 25}, black},
        {"the marker's centre, coming from the gap line", orangeCentre, orange},
        {"4 right of the marker centre", {62, 19}, orange},
        {"the swatch of pure red", RedSwatchCentre, red},
        {"the swatch of white", WhiteSwatchCentre, white},
    };
    for (const PointerStep& step : steps) {
        SCOPED_TRACE(step.where);
        EXPECT_EQ(readoutAt(step.point), step.readout);
    }
}

// Over the marker the readout shows the swatch the marker stands on, wherever the pointer
// came from: from a control, the gap line or the swatch itself. Each step goes from black
// to the swatch or back, so the readout must change for the step to pass.
TEST_F(PickCopyTest, ReadoutShowsTheMarkedSwatchWhereverThePointerComesBackFrom)
{
    const ClientPoint centre = swatchCentre(30, 12);                // (77, 143, 255), 4D8FFF
    const ClientPoint swatchCorner{centre.x - 6, centre.y - 6};       // outside the marker's square
    ASSERT_TRUE(focusInfoButton(run));
    const std::optional<ScreenBlock> black = readoutAt(PanelBackground);
    const std::optional<ScreenBlock> swatch = readoutAt(swatchCorner);   // before any marker
    ASSERT_TRUE(black && swatch);
    ASSERT_NE(black, swatch);
    ASSERT_TRUE(clickCopies(centre, "77,143,255"));
    clickAt(run, controlCentre(FormatHexOption));
    ASSERT_TRUE(readoutShows(run, *black)) << "over the HEX option";

    struct PointerStep {
        const char* where;
        ClientPoint point;
        const ScreenBlock& readout;
    };
    const PointerStep steps[] = {
        {"the marker's centre, straight from the HEX option", centre, *swatch},
        {"the HEX option again", controlCentre(FormatHexOption), *black},
        {"the marker's black rim", {centre.x + 3, centre.y}, *swatch},
        {"the template field", controlCentre(TemplateField), *black},
        {"the swatch's top-left pixel", swatchCorner, *swatch},
        {"the gap line below the swatch", {centre.x, centre.y + 6}, *black},
        {"the marker's white, from the gap line", {centre.x - 1, centre.y + 1}, *swatch},
        {"the \"Stay\" option", controlCentre(StayOption), *black},
        {"the marker's top-right corner", {centre.x + 3, centre.y - 3}, *swatch},
    };
    for (const PointerStep& step : steps) {
        SCOPED_TRACE(step.where);
        run.movePointerTo(step.point);
        EXPECT_TRUE(readoutShows(run, step.readout));
    }
    EXPECT_TRUE(clickCopies(centre, "4D8FFF")) << "a click on the marker copies the swatch in the format chosen";
}

struct AfterClickCase {
    const char* what;
    std::vector<ClientPoint> options;   // clicked in turn before the copy
    ClientPoint click;
    const char* copied;   // nothing for a click that copies nothing
    bool minimises;
};

TEST(PickAfterClick, MinimisesTheWindowOnlyWhenMinimizeIsChosen)
{
    const AfterClickCase cases[] = {
        {"Minimize, pick on a swatch", {controlCentre(MinimizeOption)}, RedSwatchCentre, "255,0,0", true},
        {"Minimize, click beside the palette", {controlCentre(MinimizeOption)}, PanelBackground, nullptr, true},
        {"Stay as started", {}, RedSwatchCentre, "255,0,0", false},
        {"Minimize, then Stay again", {controlCentre(MinimizeOption), controlCentre(StayOption)}, RedSwatchCentre,
         "255,0,0", false},
    };
    for (const AfterClickCase& afterClick : cases) {
        SCOPED_TRACE(afterClick.what);
        PickerRun run;
        ASSERT_TRUE(run.waitForMainWindow());
        ClipboardClient otherProgram(run.server().displayName);
        for (ClientPoint option : afterClick.options)
            clickAt(run, option);
        // The program minimises through the window manager: once it has handled the options
        // (as the info window's opening and closing shows), the window manager is caught up.
        ASSERT_TRUE(infoWindowOpensAndCloses(run, InfoOpening::ClickOnInfo));
        ASSERT_TRUE(windowManagerCaughtUp(run.display()));
        ASSERT_FALSE(isMinimised(run.display(), run.mainWindow())) << "minimised by choosing an option";

        clickAt(run, afterClick.click);
        // The minimising is asked for in the same pass as the copy, before the program can
        // answer a read of the clipboard.
        if (afterClick.copied) {
            EXPECT_TRUE(waitUntil([&] { return otherProgram.readText(1s) == afterClick.copied; }, ClipboardTimeout))
                << "the click did not copy \"" << afterClick.copied << "\"";
        }
        if (afterClick.minimises) {
            EXPECT_TRUE(waitUntil([&] { return isMinimised(run.display(), run.mainWindow()); }, WindowTimeout));
        } else {
            ASSERT_TRUE(windowManagerCaughtUp(run.display()));
            EXPECT_FALSE(isMinimised(run.display(), run.mainWindow()));
        }
        if (!afterClick.copied) {
            EXPECT_EQ(otherProgram.readText(), std::nullopt) << "a click beside the palette copied";
        }
    }
}

// Ends, by pid, whatever of the program is still running on this server.
void endLeftovers(const std::string& displayName)
{
    for (pid_t leftover : processesOf(QUORVEL_BINARY, displayName))
        kill(leftover, SIGKILL);
}

TEST(PickAfterExit, ClipboardKeepsTheLastCopyUntilAnotherProgramReplacesIt)
{
    for (const CloseRequest& request : UserCloseRequests) {
        SCOPED_TRACE(request.how);
        PickerRun run;
        ASSERT_TRUE(run.waitForMainWindow());
        const std::string displayName = run.server().displayName;
        ClipboardClient otherProgram(displayName);
        clickAt(run, WhiteSwatchCentre);
        ASSERT_TRUE(waitUntil([&] { return otherProgram.readText(1s) == "255,255,255"; }, ClipboardTimeout))
            << "the pick of white was not copied";
        ASSERT_TRUE(waitUntil(
            [&] { return activeWindow(run.display()) ==
                         run.mainWindow(); },
            WindowTimeout))
            << "the main window never became active";

        request.perform(run.display(), run.mainWindow());
        EXPECT_EQ(run.waitForExit(ExitTimeout), 0);
        ClipboardClient laterProgram(displayName);
        EXPECT_EQ(laterProgram.readText(), "255,255,255") << "the copied text was lost with the program";

        ASSERT_TRUE(otherProgram.takeClipboard("replaced by another program"));
        EXPECT_TRUE(waitUntil([&] { return processesOf(QUORVEL_BINARY, displayName).empty(); }, ExitTimeout))
            << processesOf(QUORVEL_BINARY, displayName).size()
            << " process(es) of the program still run after the clipboard was taken over";
        EXPECT_EQ(laterProgram.clipboardOwner(), otherProgram.window()) << "the clipboard was taken back";
        endLeftovers(displayName);
    }
}

}  // namespace
