// SIGINT, SIGTERM and SIGHUP on the real program after a pick: it ends as a close of its
// window ends it, so the copied text is still on the clipboard once the process is gone,
// kept by a clipboard manager or by the program's keeper; the exit code is 128 + the
// signal's number. A second signal during the end sequence ends it at once.

// GoogleTest first: Xlib defines None and Bool as macros, which its own names would hit.
#include <gtest/gtest.h>

#include "palette/palette.h"
#include "picker_fixture.h"
#include "program_processes.h"
#include "reference_formats.h"
#include "window_lookup.h"

#include <csignal>
#include <string>

namespace {

constexpr auto ExitTimeout = 10s;
constexpr auto WindowTimeout = 10s;
constexpr int Row = 4;         // base FF8000 lightened three tenths: (255, 166, 77)
constexpr int Column = 12;

struct EndSignalCase {
    int signal;
    bool clipboardManager;       // a clipboard manager runs and keeps the text
    bool infoWindowOpen;         // the main window is disabled when the signal comes
};

std::string caseName(const testing::TestParamInfo<EndSignalCase>& info)
{
    const EndSignalCase& row = info.param;
    const std::string signal = row.signal == SIGINT ? "SIGINT" : row.signal == SIGTERM ? "SIGTERM" : "SIGHUP";
    return signal + (row.clipboardManager ? "_ToTheClipboardManager" : "_ToTheKeeper") +
           (row.infoWindowOpen ? "_WithTheInfoWindowOpen" : "");
}

class EndSignalTest : public PickerFixture {
protected:
    void TearDown() override
    {
        for (pid_t leftover : processesOf(QUORVEL_BINARY, run.server().displayName))
            kill(leftover, SIGKILL);
    }

    std::string copiedText() const { return reference::formatText(0, paletteColor(Row, Column), ""); }
};

class EachEndSignal : public EndSignalTest, public testing::WithParamInterface<EndSignalCase> {};

TEST_P(EachEndSignal, EndsAsACloseDoesAndTheTextStaysOnTheClipboard)
{
    const EndSignalCase& row = GetParam();
    ClipboardClient manager(run.server().displayName);
    if (row.clipboardManager) {
        ASSERT_TRUE(manager.becomeClipboardManager());
    }
    ASSERT_TRUE(pick(Row, Column));
    if (row.infoWindowOpen) {
        clickAt(run, controlCentre(InfoButton));
        // Once it shows, the program has disabled the main window too.
        ASSERT_TRUE(waitUntil([&] { return findWindowByTitle(run.display(), InfoWindowTitle).has_value(); },
                              WindowTimeout));
    }

    kill(run.pid(), row.signal);
    if (row.clipboardManager) {
        ASSERT_TRUE(manager.awaitSaveRequest()) << "the clipboard manager was never asked to keep the text";
        EXPECT_EQ(manager.keepSavedText(), copiedText());
    }
    EXPECT_EQ(run.waitForExit(ExitTimeout), 128 + row.signal);
    // The manager serves its text only from inside its own calls, so it reads it back itself.
    ClipboardClient later(run.server().displayName);
    ClipboardClient& reader = row.clipboardManager ? manager : later;
    EXPECT_EQ(reader.readText(), copiedText()) << "the copied text was lost with the program";
    if (row.clipboardManager) {
        EXPECT_EQ(later.clipboardOwner(), manager.window());
    }
}

INSTANTIATE_TEST_SUITE_P(, EachEndSignal,
                         testing::Values(EndSignalCase{SIGINT, false, false}, EndSignalCase{SIGTERM, false, false},
                                         EndSignalCase{SIGHUP, false, false}, EndSignalCase{SIGINT, true, false},
                                         EndSignalCase{SIGTERM, true, false}, EndSignalCase{SIGHUP, true, false},
                                         EndSignalCase{SIGTERM, false, true}),
                         caseName);

// The end sequence waits for a clipboard manager that never answers; a second signal meanwhile
// ends the process at once, before the wait is over and without starting the keeper.
TEST_F(EndSignalTest, SecondSignalDuringTheEndSequenceEndsItAtOnce)
{
    ClipboardClient silentManager(run.server().displayName);
    ASSERT_TRUE(silentManager.becomeClipboardManager());
    ASSERT_TRUE(pick(Row, Column));

    kill(run.pid(), SIGTERM);
    ASSERT_TRUE(silentManager.awaitSaveRequest()) << "the end sequence never began";
    kill(run.pid(), SIGINT);
    EXPECT_EQ(run.waitForExit(ExitTimeout), 128 + SIGINT) << "the second signal did not end it at once";
    EXPECT_TRUE(processesOf(QUORVEL_BINARY, run.server().displayName).empty()) << "a keeper was started";
}

}  // namespace
