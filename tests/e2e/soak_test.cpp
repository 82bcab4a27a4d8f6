// A long working session on the real program under openbox: 20,000 pointer motions over
// the window, 2,000 picks spread over all seven formats with the template edited along the
// way, and 200 openings and closings of the info window. Another client reads every copy
// and checks it against a plain reference build of the texts; once the program has warmed
// up over the first 1,000 picks, its peak memory must stay put.

// GoogleTest first: Xlib defines None and Bool as macros, which its own names would hit.
#include <gtest/gtest.h>

#include "clipboard_client.h"
#include "clipboard_watch.h"
#include "close_requests.h"
#include "palette/palette.h"
#include "picker_controls.h"
#include "reference_formats.h"
#include "window_lookup.h"

#include <array>
#include <fstream>
#include <random>
#include <string>

namespace {

constexpr int Picks = 2000;
constexpr int MotionsPerPick = 10;
constexpr int PicksPerInfoCycle = 10;
constexpr int PicksPerFormat = 2;
constexpr int WarmUpPicks = 1000;
constexpr long AllowedPeakGrowthKb = 1024;

// AddressSanitizer holds freed blocks in a quarantine of up to 256 MB before reusing them, so
// there the peak grows whatever the program does; LeakSanitizer checks for leaks at exit instead.
#if defined(QUORVEL_SANITIZED_BUILD)
constexpr bool PeakGrowthIsMeaningful = false;
#else
constexpr bool PeakGrowthIsMeaningful = true;
#endif

constexpr auto WindowTimeout = 10s;

const std::string FieldsFirstTemplate = "Your string [R] [G] [B] - [RG16] [GB16] - [16bW] - [H-R] [H-G] [H-B]";

// Templates typed in turn before each run of picks in the template format.
const std::array<std::string, 7> Templates = {
    "[R],[G],[B]",
    "#[H-R][H-G][H-B]",
    "[RG16] [GB16] = [16bW]",
    "x[[R]]y [R[R]] [r] [16BW]",
    "",
    "mail@host & 100% [H-G]",
    FieldsFirstTemplate,
};

// Peak resident memory so far, as the kernel keeps it (VmHWM), in kB; -1 if unreadable.
long peakResidentKb(pid_t pid)
{
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string field;
    while (status >> field) {
        long value = 0;
        if (field == "VmHWM:" && status >> value)
            return value;
    }
    return -1;
}

class SoakSession {
public:
    explicit SoakSession(PickerRun& run)
        : run(run), reader(run.server().displayName), watch(run.server().displayName)
    {
    }

    testing::AssertionResult ready() const
    {
        if (!reader.connected() || !watch.connected())
            return testing::AssertionFailure() << "the test's clipboard clients could not connect";
        return testing::AssertionSuccess();
    }

    void wanderOverTheWindow()
    {
        for (int motion = 0; motion < MotionsPerPick; ++motion)
            run.movePointerTo(anyX(random), anyY(random));
    }

    testing::AssertionResult typeTemplate(const std::string& text)
    {
        if (!replaceTemplate(run, text))
            return testing::AssertionFailure() << "a character of \"" << text << "\" has no key";
        currentTemplate = text;
        return testing::AssertionSuccess();
    }

    // One click on a random swatch, and the copy it makes as another client reads it.
    testing::AssertionResult pickAndCheck(int format)
    {
        const int row = rowOf(random);
        const int column = columnOf(random);
        const int offsetX = offset(random);
        const int offsetY = offset(random);
        clickAt(run, {SwatchPitch * column + offsetX, SwatchPitch * row + offsetY});
        const std::string expected = reference::formatText(format, paletteColor(row, column), currentTemplate);
        if (!watch.awaitTakes(1))
            return testing::AssertionFailure() << "no copy after the click on row " << row << ", column " << column;
        const std::optional<std::string> copied = reader.readText();
        if (copied != expected)
            return testing::AssertionFailure() << "row " << row << ", column " << column << ", format " << format
                                               << ", template \"" << currentTemplate << "\": expected \"" << expected
                                               << "\", read " << (copied ? "\"" + *copied + "\"" : "nothing");
        lastCopied = expected;
        return testing::AssertionSuccess();
    }

    testing::AssertionResult openAndCloseInfoWindow()
    {
        clickAt(run, controlCentre(InfoButton));
        std::optional<Window> info;
        if (!waitUntil([&] { return (info = findWindowByTitle(run.display(), InfoWindowTitle)).has_value(); },
                       WindowTimeout))
            return testing::AssertionFailure() << "INFO opened no window";
        requestCloseAsPager(run.display(), *info);
        if (!waitUntil([&] { return !findWindowByTitle(run.display(), InfoWindowTitle); }, WindowTimeout))
            return testing::AssertionFailure() << "the info window did not close";
        // Until openbox has handed the focus back, a click may still land on the old frame.
        if (!waitUntil([&] { return activeWindow(run.display()) == run.mainWindow(); }, WindowTimeout))
            return testing::AssertionFailure() << "the main window did not become active again";
        return testing::AssertionSuccess();
    }

    std::string lastCopied;

private:
    PickerRun& run;
    ClipboardClient reader;
    ClipboardWatch watch;
    std::string currentTemplate = FieldsFirstTemplate;
    std::mt19937 random{20240611};   // fixed, so a failure can be replayed
    std::uniform_int_distribution<int> anyX{0, 324};
    std::uniform_int_distribution<int> anyY{0, 719};
    std::uniform_int_distribution<int> rowOf{0, PaletteRows - 1};
    std::uniform_int_distribution<int> columnOf{0, PaletteColumns - 1};
    std::uniform_int_distribution<int> offset{0, SwatchSize - 1};
};

TEST(Soak, ThousandsOfMotionsPicksAndInfoWindowsCopyRightWithoutGrowing)
{
    PickerRun run;
    ASSERT_TRUE(run.waitForMainWindow());
    SoakSession session(run);
    ASSERT_TRUE(session.ready());

    long peakAfterWarmUp = 0;
    int templateEdits = 0;
    int infoCycles = 0;
    int format = -1;
    for (int pick = 0; pick < Picks; ++pick) {
        const int wanted = pick / PicksPerFormat % FormatCount;
        if (wanted != format) {
            format = wanted;
            clickAt(run, formatOption(format));
            if (format == YourStringFormat) {
                ASSERT_TRUE(session.typeTemplate(Templates[templateEdits++ % Templates.size()]));
            }
        }
        session.wanderOverTheWindow();
        ASSERT_TRUE(session.pickAndCheck(format)) << "pick " << pick;
        if (pick % PicksPerInfoCycle == PicksPerInfoCycle - 1) {
            ASSERT_TRUE(session.openAndCloseInfoWindow()) << "cycle " << infoCycles;
            ++infoCycles;
        }
        if (pick == WarmUpPicks - 1)
            peakAfterWarmUp = peakResidentKb(run.pid());
    }
    const long peakAtEnd = peakResidentKb(run.pid());

    ASSERT_GT(peakAfterWarmUp, 0);
    if (PeakGrowthIsMeaningful) {
        EXPECT_LT(peakAtEnd - peakAfterWarmUp, AllowedPeakGrowthKb)
            << "peak RSS " << peakAfterWarmUp << " kB after " << WarmUpPicks << " picks, " << peakAtEnd << " kB at the end";
    }
    RecordProperty("peak_rss_after_warm_up_kb", std::to_string(peakAfterWarmUp));
    RecordProperty("peak_rss_at_end_kb", std::to_string(peakAtEnd));
    RecordProperty("template_edits", std::to_string(templateEdits));
    std::cout << "soak: " << Picks * MotionsPerPick << " motions, " << Picks << " picks, " << templateEdits
              << " template edits, " << infoCycles << " info window cycles; peak RSS " << peakAfterWarmUp
              << " kB after " << WarmUpPicks << " picks, " << peakAtEnd << " kB at the end\n";

    // The last copy outlives the program.
    requestCloseAsPager(run.display(), run.mainWindow());
    EXPECT_EQ(run.waitForExit(5s), 0);
    ClipboardClient afterwards(run.server().displayName);
    EXPECT_EQ(afterwards.readText(), session.lastCopied);
}

}  // namespace
