#include "readout.h"

#include "program_sentinel.h"

#include <algorithm>

namespace {

constexpr auto RedrawTimeout = 5s;
constexpr Rgb Black{0, 0, 0};

// The value labels within a block of ReadoutLabels.
constexpr ScreenRect ValueLabels[] = {
    {0, 0, 25, 14},    // red
    {25, 0, 25, 14},   // green
    {50, 0, 25, 14},   // blue
    {0, 30, 50, 14},   // hexadecimal
    {0, 62, 50, 14},   // RGB565 byte pair
    {0, 96, 50, 14},   // RGB565 word
};

bool showsGlyphs(const ScreenBlock& readout, const ScreenRect& label)
{
    for (int y = label.y; y < label.y + label.height; ++y) {
        for (int x = label.x; x < label.x + label.width; ++x) {
            if (nearColour(readout.at(x, y), Black))
                return true;
        }
    }
    return false;
}

}  // namespace

bool readoutShowsText(const ScreenBlock& readout)
{
    return std::ranges::all_of(ValueLabels, [&](const ScreenRect& label) { return showsGlyphs(readout, label); });
}

testing::AssertionResult readoutShows(const PickerRun& run, const ScreenBlock& expected)
{
    ScreenBlock shown;
    if (waitUntil([&] { return (shown = run.blockAt(ReadoutLabels)) == expected; }, RedrawTimeout))
        return testing::AssertionSuccess();
    return testing::AssertionFailure() << "the readout shows " << shown << ", expected " << expected;
}

std::optional<ScreenBlock> handledReadout(const PickerRun& run)
{
    if (const testing::AssertionResult handled = infoWindowOpensAndCloses(run, InfoOpening::SpaceOnInfo); !handled) {
        ADD_FAILURE() << handled.message();
        return std::nullopt;
    }
    // What shows was drawn after the info window opened, a step the program took after the
    // move; a label may still be caught cleared and not yet written, or in a disabled
    // window's grey, so the read waits until every label shows its text.
    ScreenBlock readout;
    if (!waitUntil([&] { return readoutShowsText(readout = run.blockAt(ReadoutLabels)); }, RedrawTimeout)) {
        ADD_FAILURE() << "the readout labels never showed their text again: " << readout;
        return std::nullopt;
    }
    return readout;
}
