#include "picker_fixture.h"

#include "expected_grid.h"
#include "palette/palette.h"
#include "x_input.h"

#include <X11/keysym.h>

#include <string>

std::string repeatedTo(const std::string& unit, std::size_t bytes)
{
    std::string text;
    // Whole units are added, so the text can overshoot by almost one: "abc" to 7 bytes gives 9.
    // `unit` must not be empty unless `bytes` is 0, or the loop never ends.
    text.reserve(bytes + unit.size());
    while (text.size() < bytes)
        text += unit;
    return text;
}

testing::AssertionResult sameText(const std::string& actual, const std::string& expected)
{
    if (actual == expected)
        return testing::AssertionSuccess();
    std::size_t at = 0;
    // When one text is the start of the other, `at` stops at the shorter length: "abc" against
    // "abcd" gives 3. substr accepts that position and yields an empty string.
    while (at < actual.size() && at < expected.size() && actual[at] == expected[at])
        ++at;
    return testing::AssertionFailure() << actual.size() << " bytes where " << expected.size()
                                       << " were expected; first difference at byte " << at << ": \""
                                       << actual.substr(at, 40) << "\" instead of \"" << expected.substr(at, 40)
                                       << "\"";
}

void PickerFixture::SetUp()
{
    ASSERT_TRUE(links.ready()) << "no temporary directory for the fake xdg-open";
    ASSERT_TRUE(run.waitForMainWindow());
    ASSERT_TRUE(peer.connected());
    ASSERT_TRUE(watch.connected());
}

testing::AssertionResult PickerFixture::pasteTemplate(const std::string& text)
{
    clearTemplate(run);
    if (text.empty())
        return testing::AssertionSuccess();
    // The take must be seen before Ctrl+V goes out, or the picker could ask the previous owner for
    // its text.
    if (!peer.takeClipboard(text) || !watch.awaitTakes(1))
        return testing::AssertionFailure() << "the other program could not take the clipboard";
    pressKeys(run.display(), {XK_Control_L, XK_v});
    if (!peer.serveTextOnce(LargeTransferTimeout))
        return testing::AssertionFailure() << "ctrl+v in the field asked for no text of " << text.size() << " bytes";
    peer.clipboardOwner();   // a round trip: the answer is out before any click that follows
    return testing::AssertionSuccess();
}

testing::AssertionResult PickerFixture::pick(int row, int column)
{
    clickAt(run, swatchCentre(row, column));
    // clickAt does not wait for the program, so the copy may still be under way here.
    if (!watch.awaitTakes(1, LargeTransferTimeout))
        return testing::AssertionFailure() << "a click on row " << row << ", column " << column
                                           << " copied nothing";
    return testing::AssertionSuccess();
}

testing::AssertionResult PickerFixture::clipboardHolds(const std::string& expected)
{
    const std::optional<std::string> held = peer.readText(LargeTransferTimeout);
    if (!held)
        return testing::AssertionFailure() << "the clipboard could not be read";
    return sameText(*held, expected);
}

testing::AssertionResult PickerFixture::gridShowsMarkerOn(int row, int column)
{
    // The block starts at the client area's origin, so the swatch's client coordinates also hold
    // inside it.
    const ScreenBlock grid = run.blockAt({0, 0, PaletteImageWidth, PaletteImageHeight});
    const ClientPoint centre = swatchCentre(row, column);
    const std::string differences = gridDifferences(grid, centre);
    if (differences.empty())
        return testing::AssertionSuccess();
    return testing::AssertionFailure() << "the grid differs from the palette:\n" << differences;
}
