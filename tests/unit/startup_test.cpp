/*
 * Drives startUp on the headless platform, through six provoked failures and one undisturbed
 * start. A run goes in a fixed order: headless::reset clears what the previous run left,
 * headless::fail picks the failure if one is wanted, startUp works on a fresh LoopState, and
 * endRun closes the run after the checks.
 */
#include "control_numbers.h"
#include "app/startup.h"
#include "build_settings.h"
#include "picker/main_window.h"
#include "picker/picker_state.h"
#include "platform/headless/headless.h"

#include <gtest/gtest.h>

namespace {

using headless::Failure;

// One failure to provoke and what must be seen afterwards: the result, the message boxes as pairs
// of title and text, and whether the main window was open.
struct FailedStart {
    Failure failure;
    StartupResult result;
    std::vector<std::pair<std::string, std::string>> messages;
    bool mainWindowShown;
};

TEST(Startup, EachFailureShowsItsMessageOrNothingAndStops)
{
    // Only the screen failure leaves a main window open, as it is the one that strikes after the
    // window was made.
    const std::vector<FailedStart> cases{
        {Failure::Display, StartupResult::NoDisplay, {}, false},
        {Failure::Graphics, StartupResult::ServicesMissing, {{"Error", "Can't open the sprite system"}}, false},
        {Failure::Keyboard, StartupResult::ServicesMissing, {{"Error", "Can't open the sprite system"}}, false},
        {Failure::Mouse, StartupResult::ServicesMissing, {{"Error", "Can't open the sprite system"}}, false},
        {Failure::MainWindow, StartupResult::NoMainWindow, {}, false},
        {Failure::Screen, StartupResult::NoScreen, {{"Error", "Can't open windowed screen!"}}, true},
    };
    for (const FailedStart& row : cases) {
        SCOPED_TRACE(static_cast<int>(row.failure));
        headless::reset();
        headless::fail(row.failure);
        LoopState state;
        EXPECT_EQ(startUp(state), row.result);
        EXPECT_EQ(headless::messageBoxes(), row.messages);
        // Null where the window was never made, which counts as not shown. The same pointer is
        // read again after endRun, so the record has to outlive the closing of its window.
        const headless::WindowRecord* main = headless::window(MainWindow);
        EXPECT_EQ(main != nullptr && main->open, row.mainWindowShown);
        EXPECT_NE(exitCodeOf(row.result), 0);
        endRun();
        EXPECT_TRUE(headless::servicesClosed());
        EXPECT_FALSE(main != nullptr && main->open) << "the end sequence closes the window";
    }
}

TEST(Startup, OpensTheMainWindowWithGridAndControlsAndNoMarker)
{
    headless::reset();
    LoopState state;
    ASSERT_EQ(startUp(state), StartupResult::Running);
    EXPECT_EQ(exitCodeOf(StartupResult::Running), 0);

    const headless::WindowRecord* main = headless::window(MainWindow);
    ASSERT_NE(main, nullptr);
    // The two literals are joined at compile time, so QUORVEL_VERSION must be a string literal.
    EXPECT_EQ(main->title, "QUORVEL " QUORVEL_VERSION);
    EXPECT_EQ(main->layout.outerX, 500);
    EXPECT_EQ(main->layout.outerY, 20);
    EXPECT_EQ(main->layout.clientWidth, 325);
    EXPECT_EQ(main->layout.clientHeight, 720);
    EXPECT_TRUE(main->layout.hasMinimizeMaximize);
    EXPECT_FALSE(main->layout.escapeRequestsClose);

    EXPECT_EQ(readPixel(state.picker.paletteImage, 0, 0), makeColor24(26, 0, 0));
    EXPECT_EQ(state.picker.markerBackup.width, 10) << "the backup exists and is black";
    // (9, 9) is the last pixel of the ten by ten backup.
    EXPECT_EQ(readPixel(state.picker.markerBackup, 9, 9), 0u);
    EXPECT_NE(headless::control(LastCopyLabel), nullptr);
    // Both coordinates hold NoMarkerPosition until a swatch is picked.
    EXPECT_EQ(state.picker.markerX, NoMarkerPosition);
    EXPECT_EQ(state.picker.markerY, NoMarkerPosition);
    EXPECT_EQ(state.pollCredit, 0);
    EXPECT_TRUE(headless::messageBoxes().empty());
    endRun();
}

}  // namespace
