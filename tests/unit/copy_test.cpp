/*
 * Drives the program through option clicks, template edits and picks on the palette, then compares
 * the clipboard with the text of LastCopyLabel. A pass runs after each option click or typed text,
 * so the choice is handled before the pick that relies on it.
 */
#include "control_numbers.h"
#include "program_fixture.h"

namespace {

using Copy = ProgramTest;

TEST_F(Copy, EachOptionCopiesItsFormatOfThePickedColour)
{
    struct Row {
        int option;
        std::string blue;   // pure blue, row 33 column 9
    };
    const Row rows[]{
        {FormatRgbOption, "0,0,255"},
        {FormatRgb16bitOption, "0,31"},
        {Format16bWordOption, "31"},
        {FormatHexOption, "0000FF"},
        {FormatHexHashOption, "#0000FF"},
        {FormatTftMeOption, "TFT_RGBToColor16bit(0,0,255)"},
        {FormatYourStringOption, "Your string 0 0 255 - 0 31 - 31 - 00 00 FF"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.option);
        headless::clickOption(row.option);
        runPass(state);
        // Swatches repeat every 13 pixels, so x 123 = 13 * 9 + 6 and y 435 hit the middle of
        // column 9, row 33, counted from 0.
        clickAt(123, 13 * 33 + 6);
        EXPECT_EQ(headless::clipboard(), row.blue);
        EXPECT_EQ(text(LastCopyLabel), row.blue);
    }
}

TEST_F(Copy, TheTemplateIsReadAtEachCopy)
{
    headless::clickOption(FormatYourStringOption);
    runPass(state);
    headless::typeInto(TemplateField, "mail@host & [R]");
    runPass(state);
    // The centre of the last column and row, which is white, so [R] becomes 255.
    clickAt(240, 643);
    EXPECT_EQ(headless::clipboard(), "mail@host & 255");

    headless::typeInto(TemplateField, "");
    runPass(state);
    clickAt(240, 643);
    EXPECT_EQ(headless::clipboard(), "") << "an empty template empties the clipboard";
    EXPECT_EQ(text(LastCopyLabel), "");
}

TEST_F(Copy, ABusyClipboardIsNotReportedAsCopied)
{
    headless::fail(headless::Failure::Clipboard);
    clickAt(240, 643);
    // No value at all, unlike the empty string that copying an empty template leaves.
    EXPECT_FALSE(headless::clipboard());
    EXPECT_EQ(text(LastCopyLabel), "Nothing copied: the clipboard could not be taken");
}

}  // namespace
