// A reader that takes the first INCR chunk of a large copied text and then reads no more:
// the program drops the transfer after a while, and with it the text that only this reader
// still held, so its memory goes back to what it was without such a reader. Under
// AddressSanitizer the program runs without the quarantine that would hold freed memory.

// GoogleTest first: Xlib defines None and Bool as macros, which its own names would hit.
#include <gtest/gtest.h>

#include "palette/palette.h"
#include "picker_fixture.h"
#include "process_activity.h"
#include "reference_formats.h"

#include <cstdlib>
#include <string>

namespace {

// Past the program's own limit of 10 s without progress.
constexpr auto DropTimeout = 20s;
constexpr long SlackKilobytes = 1024;
constexpr int Row = 4;         // base FF8000 lightened three tenths: (255, 166, 77)
constexpr int Column = 12;

// Keeps whatever the caller set for the sanitizer, its log files included.
std::string withoutQuarantine()
{
    const char* given = std::getenv("ASAN_OPTIONS");
    return std::string("ASAN_OPTIONS=") + (given ? std::string(given) + ":" : "") + "quarantine_size_mb=0";
}

class StalledReaderTest : public PickerFixture {
protected:
    StalledReaderTest() : PickerFixture({withoutQuarantine()}) {}

    // A large copy, then a short one that replaces it; `during` runs while the large one is held.
    template <typename During>
    testing::AssertionResult copyLargeThenShort(During during)
    {
        if (testing::AssertionResult pasted = pasteTemplate(largeTemplate); !pasted)
            return pasted;
        if (testing::AssertionResult picked = pick(Row, Column); !picked)
            return picked;
        during();
        if (testing::AssertionResult pasted = pasteTemplate("[R],[G],[B]"); !pasted)
            return pasted;
        if (testing::AssertionResult picked = pick(Row, Column); !picked)
            return picked;
        // Served from a later pass than the copy's: the copy has been made whole by then.
        return clipboardHolds("255,166,77");
    }

    long resident() const { return residentKilobytes(run.pid()).value_or(-1); }

    const std::string largeTemplate = repeatedTo("[R],[G],[B] [H-R][H-G][H-B] plain ASCII ", 4 << 20);
};

TEST_F(StalledReaderTest, StalledIncrTransferIsDroppedAndItsTextFreed)
{
    clickAt(run, controlCentre(FormatYourStringOption));
    const std::string largeText = reference::expandTemplate(largeTemplate, paletteColor(Row, Column));
    // The same copies with a reader that reads to the end: what the program holds without a stalled one.
    ASSERT_TRUE(copyLargeThenShort([&] { EXPECT_TRUE(clipboardHolds(largeText)); }));
    const long withoutStalledReader = resident();

    ClipboardClient stalled(run.server().displayName);
    ASSERT_TRUE(copyLargeThenShort([&] { ASSERT_TRUE(stalled.beginIncrAndStall()); }));
    const long whileStalled = resident();
    EXPECT_GT(whileStalled, withoutStalledReader + static_cast<long>(largeText.size() / 1024) / 2)
        << "the stalled transfer should still hold the large text here";

    long now = whileStalled;
    EXPECT_TRUE(waitUntil([&] { return (now = resident()) <= withoutStalledReader + SlackKilobytes; }, DropTimeout))
        << "resident " << now << " kB, " << withoutStalledReader << " kB without a stalled reader";
    // Sleeping once the transfer has been dropped is part of what is checked.
    EXPECT_FALSE(stalled.resumeStalledRead(peer)) << "a chunk came after the transfer should have been dropped";
    EXPECT_TRUE(run.waitUntilIdle()) << "busy after dropping the transfer";
    EXPECT_TRUE(clipboardHolds("255,166,77")) << "the clipboard still serves the last copy";
}

}  // namespace
