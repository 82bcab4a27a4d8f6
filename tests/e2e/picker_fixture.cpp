#include "picker_fixture.h"

#include "click_delivery.h"
#include "image/palette.h"
#include "x_input.h"

#include <X11/keysym.h>

#include <array>
#include <cstdlib>
#include <string_view>

ClientPoint formatOption(int format)
{
    return {285, 207 + 16 * format};
}

ClientPoint swatchCentre(int row, int column)
{
    return {SwatchPitch * column + 6, SwatchPitch * row + 6};
}

std::string repeatedTo(const std::string& unit, std::size_t bytes)
{
    std::string text;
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
    while (at < actual.size() && at < expected.size() && actual[at] == expected[at])
        ++at;
    return testing::AssertionFailure() << actual.size() << " bytes where " << expected.size()
                                       << " were expected; first difference at byte " << at << ": \""
                                       << actual.substr(at, 40) << "\" instead of \"" << expected.substr(at, 40)
                                       << "\"";
}

namespace {

// The grid as it must show with one marker, on the swatch of (markerRow, markerColumn).
Rgb expectedGridPixel(int x, int y, int markerRow, int markerColumn)
{
    // Black rim of radius 3, white inside of radius 2; '.' keeps the swatch's colour.
    static constexpr std::array<std::string_view, 7> Marker = {
        "..BBB..", ".BWWWB.", "BWWWWWB", "BWWWWWB", "BWWWWWB", ".BWWWB.", "..BBB..",
    };
    const ClientPoint centre = swatchCentre(markerRow, markerColumn);
    const int dx = x - centre.x;
    const int dy = y - centre.y;
    if (std::abs(dx) <= 3 && std::abs(dy) <= 3 && Marker[dy + 3][dx + 3] != '.')
        return Marker[dy + 3][dx + 3] == 'W' ? Rgb{255, 255, 255} : Rgb{0, 0, 0};
    if (x % SwatchPitch == SwatchSize || y % SwatchPitch == SwatchSize)
        return {0, 0, 0};
    const Color24 colour = paletteColor(y / SwatchPitch, x / SwatchPitch);
    return {redOf(colour), greenOf(colour), blueOf(colour)};
}

}  // namespace

void PickerFixture::SetUp()
{
    ASSERT_TRUE(links.ready()) << "no temporary directory for the fake xdg-open";
    ASSERT_TRUE(run.waitForMainWindow());
    ASSERT_TRUE(peer.connected());
    ASSERT_TRUE(watch.connected());
}

void PickerFixture::clickAt(ClientPoint point)
{
    run.movePointerTo(point.x, point.y);
    clickButton(run.display());
    waitForClickDelivery(run.display());
}

testing::AssertionResult PickerFixture::pasteTemplate(const std::string& text)
{
    clickAt(TemplateField);
    pressKeys(run.display(), {XK_Control_L, XK_a});
    pressKeys(run.display(), {XK_BackSpace});
    if (text.empty())
        return testing::AssertionSuccess();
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
    clickAt(swatchCentre(row, column));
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
    const ScreenBlock grid = run.blockAt({0, 0, PaletteImageWidth, PaletteImageHeight});
    int wrongPixels = 0;
    testing::Message firstWrong;
    for (int y = 0; y < PaletteImageHeight; ++y) {
        for (int x = 0; x < PaletteImageWidth; ++x) {
            const Rgb expected = expectedGridPixel(x, y, row, column);
            if (grid.at(x, y) != expected && ++wrongPixels <= 5)
                firstWrong << "\npixel (" << x << ", " << y << ") shows " << grid.at(x, y) << ", expected "
                           << expected;
        }
    }
    if (wrongPixels == 0)
        return testing::AssertionSuccess();
    return testing::AssertionFailure() << wrongPixels << " pixels of the grid are wrong:" << firstWrong;
}
