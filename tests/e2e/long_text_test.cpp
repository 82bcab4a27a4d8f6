// Copied texts of any length and character on the real program: each is copied whole, the
// last-copy label shows its start exactly as it shows a short text that is that start, and
// the program lives on and draws its grid. Expected texts come from the plain reference
// build of the texts, not the program's code.

// GoogleTest first: Xlib defines None and Bool as macros, which its own names would hit.
#include <gtest/gtest.h>

#include "palette/palette.h"
#include "picker_fixture.h"
#include "program_sentinel.h"
#include "reference_formats.h"

#include <algorithm>
#include <string>

namespace {

constexpr auto RedrawTimeout = 5s;

class LongTextTest : public PickerFixture {};

struct LongTextCase {
    const char* what;
    std::string startTemplate;   // gives the start of the text, well past the label's first line
    std::string wholeTemplate;
};

bool showsSomething(const ScreenBlock& block)
{
    return std::any_of(block.pixels.begin(), block.pixels.end(),
                       [&](Rgb pixel) { return pixel != block.pixels.front(); });
}

TEST_F(LongTextTest, LongTextsAreCopiedWholeAndTheLabelShowsTheirStart)
{
    const std::string words = "The quick brown fox jumps over the lazy dog, 0123456789 ";
    const std::string oneWord = "0123456789ABCDEF-=+*/";
    // No "\r\n": a paste into the field turns it into "\n", as toolkits do.
    const std::string controls = "tab\there\x01\x02\x1b[31mred\x07 back\b\r end\x7f\n second line [G]\n\n";
    const std::string multiByte = "Grüße → 🎨 日本語 [RG16] ünïcödé 𝄞𐍈 ";
    const LongTextCase cases[] = {
        {"10 KB in one word", "[R][G][B]" + repeatedTo(oneWord, 300), "[R][G][B]" + repeatedTo(oneWord, 10 << 10)},
        {"300 KB of words", "[R],[G],[B] " + repeatedTo(words, 300), "[R],[G],[B] " + repeatedTo(words, 300 << 10)},
        {"2 MB in one word", "[H-R][H-G][H-B]" + repeatedTo(oneWord, 300), "[H-R][H-G][H-B]" + repeatedTo(oneWord, 2 << 20)},
        {"2 MB of words", "[H-R][H-G][H-B] " + repeatedTo(words, 300), "[H-R][H-G][H-B] " + repeatedTo(words, 2 << 20)},
        {"newlines and control characters", "[R] " + controls.substr(0, controls.find('\n')),
         "[R] " + repeatedTo(controls, 10 << 10)},
        {"300 KB of multi-byte and non-BMP characters", repeatedTo(multiByte, 300), repeatedTo(multiByte, 300 << 10)},
    };
    const int row = 4;       // base FF8000 lightened three tenths: (255, 166, 77)
    const int column = 12;
    constexpr ScreenRect Label = controlBox(LastCopyLabel);
    clickAt(run, controlCentre(FormatYourStringOption));
    ScreenBlock startShown = run.blockAt(Label);
    for (const LongTextCase& longText : cases) {
        SCOPED_TRACE(longText.what);
        ASSERT_TRUE(pasteTemplate(longText.startTemplate));
        ASSERT_TRUE(pick(row, column));
        EXPECT_TRUE(clipboardHolds(reference::expandTemplate(longText.startTemplate, paletteColor(row, column))));
        // Each case's start differs from the text shown before it.
        const ScreenBlock shownBefore = startShown;
        ASSERT_TRUE(waitUntil([&] { startShown = run.blockAt(Label);
                                    return startShown != shownBefore && showsSomething(startShown); },
                              RedrawTimeout))
            << "the label never showed the short text";

        ASSERT_TRUE(pasteTemplate(longText.wholeTemplate));
        ASSERT_TRUE(pick(row, column));
        EXPECT_TRUE(clipboardHolds(reference::expandTemplate(longText.wholeTemplate, paletteColor(row, column))));
        // Going back to sleep after a copy this large is part of what is checked.
        EXPECT_TRUE(run.waitUntilIdle()) << "still busy after the copy";
        ASSERT_FALSE(run.waitForExit(0ms)) << "the program ended";
        // The label must look as it did, so it is read once the program has drawn after the
        // copy; and where the info window lay, once the program has drawn there again.
        ASSERT_TRUE(infoWindowOpensAndCloses(run, InfoOpening::ClickOnInfo));
        waitUntil([&] { return run.blockAt(Label) == startShown && gridShowsMarkerOn(row, column); },
                  RedrawTimeout);
        EXPECT_EQ(run.blockAt(Label), startShown) << "the label does not show the start of the text";
        EXPECT_TRUE(gridShowsMarkerOn(row, column));
    }
}

}  // namespace
