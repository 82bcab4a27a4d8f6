// The picker's whole round under each kind of window manager: openbox, which announces
// itself through EWMH as desktops do; twm, which frames windows but announces nothing; and
// none at all. Start, pick, open and close the info window, pick again and close: the
// keyboard focus must go where the program asks for it, and nothing may end it early.

// GoogleTest first: Xlib defines None and Bool as macros, which its own names would hit.
#include <gtest/gtest.h>

#include "clipboard_client.h"
#include "close_requests.h"
#include "picker_controls.h"
#include "program_processes.h"
#include "standard_error_capture.h"
#include "window_lookup.h"
#include "x_input.h"

#include <X11/keysym.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <optional>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

constexpr auto WindowTimeout = 10s;
constexpr auto ClipboardTimeout = 5s;
constexpr auto ExitTimeout = 5s;

class UnderWindowManager : public testing::TestWithParam<WindowManager> {
protected:
    void SetUp() override
    {
        {
            const StandardErrorCapture capture(errorFile);
            run.emplace(GetParam());
        }
        ASSERT_TRUE(run->waitForMainWindow());
        reader.emplace(run->server().displayName);
        ASSERT_TRUE(reader->connected());
    }

    void TearDown() override
    {
        // The text kept after the end is served by a process of the program's own.
        const std::string displayName = run->server().displayName;
        reader.reset();
        run.reset();
        for (pid_t leftover : processesOf(QUORVEL_BINARY, displayName))
            kill(leftover, SIGKILL);
        fs::remove(errorFile);
    }

    // A window manager may take a closed window's frame away only after the focus has moved
    // on; a click must not land on what is left of it.
    void clickUncovered(ClientPoint point)
    {
        const ScreenRect client = run->client();
        EXPECT_TRUE(waitUntil([&] { return topLevelAt(run->display(), client.x + point.x, client.y + point.y) ==
                                           topLevelOf(run->display(), run->mainWindow()); },
                              WindowTimeout))
            << "another window covers the main window's point " << point.x << ", " << point.y;
        clickAt(*run, point);
    }

    // twm follows the pointer: it may leave the focus on PointerRoot, where keys go to the
    // window under the pointer, which is the one just opened or returned to.
    testing::AssertionResult focusReaches(Window window)
    {
        if (waitUntil([&] { return keysReach(run->display(), window); }, WindowTimeout))
            return testing::AssertionSuccess();
        return testing::AssertionFailure() << "the keyboard focus is on 0x" << std::hex << inputFocus(run->display())
                                           << ", not on 0x" << window << " nor on the pointer over it";
    }

    testing::AssertionResult clickCopies(ClientPoint point, const std::string& expected)
    {
        clickUncovered(point);
        std::optional<std::string> held;
        if (waitUntil([&] { return (held = reader->readText(1s)) == expected; }, ClipboardTimeout))
            return testing::AssertionSuccess();
        return testing::AssertionFailure() << "the clipboard holds \"" << held.value_or("nothing readable")
                                           << "\" instead of \"" << expected << "\"";
    }

    const fs::path errorFile =
        fs::temp_directory_path() / ("quorvel-wm-stderr-" + std::to_string(getpid()));
    std::optional<PickerRun> run;
    std::optional<ClipboardClient> reader;
};

TEST_P(UnderWindowManager, StartPickInfoWindowAndCloseEndCleanly)
{
    Display* display = run->display();
    EXPECT_TRUE(focusReaches(run->mainWindow())) << "the main window did not take the focus when it opened";
    ASSERT_TRUE(clickCopies(RedSwatchCentre, "255,0,0"));

    clickUncovered(controlCentre(InfoButton));
    std::optional<Window> info;
    ASSERT_TRUE(waitUntil([&] { return (info = findWindowByTitle(display, InfoWindowTitle)).has_value(); },
                          WindowTimeout))
        << "INFO opened no window";
    ASSERT_TRUE(focusReaches(*info)) << "the info window did not take the focus when it opened";
    pressKeys(display, {XK_Escape});
    ASSERT_TRUE(waitUntil([&] { return !findWindowByTitle(display, InfoWindowTitle); }, WindowTimeout))
        << "Escape did not close the info window";
    EXPECT_TRUE(focusReaches(run->mainWindow())) << "the focus did not return to the main window";
    ASSERT_TRUE(clickCopies(WhiteSwatchCentre, "255,255,255")) << "the main window takes no clicks again";

    requestCloseAsWindowManager(display, run->mainWindow());
    EXPECT_EQ(run->waitForExit(ExitTimeout), 0);
    EXPECT_EQ(ClipboardClient(run->server().displayName).readText(), "255,255,255")
        << "the copied text was lost with the program";
    EXPECT_EQ(fileText(errorFile), "") << "the program reported trouble";
}

INSTANTIATE_TEST_SUITE_P(, UnderWindowManager,
                         testing::Values(WindowManager::Openbox, WindowManager::Twm, WindowManager::NoManager),
                         [](const testing::TestParamInfo<WindowManager>& info) {
                             std::string name = nameOf(info.param);
                             std::replace(name.begin(), name.end(), ' ', '_');
                             return name;
                         });

}  // namespace
