// What the real program shows wherever a user or a screenshot could look: after picks,
// exposes, un-minimising and a marker at the grid's edge, the grid is the palette with its
// marker, pixel for pixel; and the readout for a pointer position is the same whether the
// program took the position from a motion message or had to ask the server for it.

// GoogleTest first: Xlib defines None and Bool as macros, which its own names would hit.
#include <gtest/gtest.h>

#include "expected_grid.h"
#include "picker_controls.h"
#include "program_sentinel.h"
#include "readout.h"
#include "window_lookup.h"
#include "window_manager_requests.h"
#include "window_state.h"
#include "x_input.h"

#include <functional>
#include <optional>
#include <string>

namespace {

constexpr auto ScreenTimeout = 5s;
constexpr auto WindowTimeout = 15s;

constexpr ScreenRect Grid{0, 0, 247, 650};
constexpr Rgb Magenta{255, 0, 255};

// Another program's window, placed exactly where asked and without a frame
// (override-redirect): while it lies over the picker, the server drops what it covers.
class CoveringWindow {
public:
    CoveringWindow(Display* display, int width, int height) : display_(display), width_(width), height_(height)
    {
        XSetWindowAttributes attributes{};
        attributes.override_redirect = True;
        attributes.background_pixel = (255ul << 16) | 255ul;   // magenta on a 24-bit screen
        window_ = XCreateWindow(display, DefaultRootWindow(display), 0, 0, static_cast<unsigned>(width),
                                static_cast<unsigned>(height), 0, CopyFromParent, InputOutput, CopyFromParent,
                                CWOverrideRedirect | CWBackPixel, &attributes);
    }
    ~CoveringWindow()
    {
        XDestroyWindow(display_, window_);
        XSync(display_, False);
    }
    CoveringWindow(const CoveringWindow&) = delete;
    CoveringWindow& operator=(const CoveringWindow&) = delete;

    // Shown with its top-left corner at (x, y) on screen; true once the screen shows it there
    // (its centre must lie on the screen).
    bool showAt(int x, int y)
    {
        XMoveWindow(display_, window_, x, y);
        XMapRaised(display_, window_);
        XSync(display_, False);
        const int centreX = x + width_ / 2;
        const int centreY = y + height_ / 2;
        return waitUntil([&] { return readScreenPixel(display_, centreX, centreY) == Magenta; }, ScreenTimeout);
    }
    void hide()
    {
        XUnmapWindow(display_, window_);
        XSync(display_, False);
    }

private:
    Display* display_;
    int width_;
    int height_;
    Window window_ = 0;
};

// Holds the pointer for the test's own connection: meanwhile the program hears nothing of
// where it goes.
class HeldPointer {
public:
    explicit HeldPointer(Display* display) : display_(display)
    {
        held_ = XGrabPointer(display, DefaultRootWindow(display), False, PointerMotionMask, GrabModeAsync,
                             GrabModeAsync, None, None, CurrentTime) == GrabSuccess;
        XSync(display, False);
    }
    ~HeldPointer()
    {
        XUngrabPointer(display_, CurrentTime);
        XSync(display_, False);
    }
    HeldPointer(const HeldPointer&) = delete;
    HeldPointer& operator=(const HeldPointer&) = delete;

    bool held() const { return held_; }

private:
    Display* display_;
    bool held_ = false;
};

class ScreenStateTest : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(run.waitForMainWindow()); }

    // Waits until the grid shows the palette with `marker`; else says which pixels differ.
    testing::AssertionResult gridShows(std::optional<ClientPoint> marker) const
    {
        std::string differences;
        if (waitUntil([&] { return (differences = gridDifferences(run.blockAt(Grid), marker)).empty(); },
                      ScreenTimeout))
            return testing::AssertionSuccess();
        return testing::AssertionFailure() << "the grid differs from the palette:\n" << differences;
    }

    testing::AssertionResult minimised() const
    {
        if (waitUntil([&] { return isMinimised(run.display(), run.mainWindow()); }, WindowTimeout))
            return testing::AssertionSuccess();
        return testing::AssertionFailure() << "the main window was not minimised";
    }

    // Brought back from the task bar; true once it is shown and active again, so that a
    // click cannot land on it before it is there.
    testing::AssertionResult restored() const
    {
        requestRestore(run.display(), run.mainWindow());
        if (waitUntil([&] { return !isMinimised(run.display(), run.mainWindow()) &&
                                   activeWindow(run.display()) == run.mainWindow(); }, WindowTimeout))
            return testing::AssertionSuccess();
        return testing::AssertionFailure() << "the main window was not brought back and made active";
    }

    // INFO must hold the keyboard focus (see handledReadout); empty, with the failure
    // reported, when the readout could not be read.
    ScreenBlock readoutAt(ClientPoint point) const
    {
        run.movePointerTo(point);
        return handledReadout(run).value_or(ScreenBlock{});
    }

    PickerRun run;
};

// A copy is skipped only where the screen already holds the pixels, so none of these may
// leave a stale pixel behind: each step ends with the whole grid compared to the palette.
TEST_F(ScreenStateTest, GridShowsThePaletteWithItsMarkerExactlyAfterEveryChange)
{
    const ClientPoint red = RedSwatchCentre;
    const ClientPoint bottomRight = WhiteSwatchCentre;   // the grid's last swatch
    const ClientPoint topLeft = swatchCentre(0, 0);      // beside the accelerated screen's pixel
    CoveringWindow other(run.display(), 120, 120);
    const ScreenRect client = run.client();

    struct Step {
        const char* what;
        std::function<void()> act;
        std::optional<ClientPoint> marker;
    };
    const Step steps[] = {
        {"as started", [] {}, std::nullopt},
        {"a pick on pure red", [&] { clickAt(run, red); }, red},
        {"another window moved over the grid and away",
         [&] {
             for (int step = 0; step <= 6; ++step)
                 ASSERT_TRUE(other.showAt(client.x - 60 + 50 * step, client.y - 60 + 20 * step));
             other.hide();
         },
         red},
        {"minimised and brought back from the task bar",
         [&] {
             requestMinimise(run.display(), run.mainWindow());
             ASSERT_TRUE(minimised());
             ASSERT_TRUE(restored());
         },
         red},
        {"a pick on the grid's last swatch that minimises, then brought back",
         [&] {
             clickAt(run, controlCentre(MinimizeOption));
             clickAt(run, {246, 649});
             ASSERT_TRUE(minimised());
             ASSERT_TRUE(restored());
         },
         bottomRight},
        {"a pick on the grid's top-left pixel, with Stay chosen again",
         [&] {
             clickAt(run, controlCentre(StayOption));
             clickAt(run, {0, 0});
         },
         topLeft},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.act();
        run.movePointerTo(PanelBackground);
        EXPECT_TRUE(gridShows(step.marker));
    }
}

// With the pointer held by another client the program hears of no motion; an expose then
// makes it take a pass without a position, so it must ask the server. What it shows then
// must be what a motion to the same place showed.
TEST_F(ScreenStateTest, ReadoutOfAPositionIsTheSameFromAMotionAndFromAPointerQuery)
{
    const ClientPoint blue{127, 438};   // row 33, column 9: a readout unlike every row's below
    ASSERT_TRUE(focusInfoButton(run));
    const ScreenBlock blueReadout = readoutAt(blue);
    CoveringWindow other(run.display(), 20, 20);
    const ScreenRect client = run.client();

    struct Row {
        const char* where;
        ClientPoint point;
    };
    const Row rows[] = {
        {"the centre of pure red", RedSwatchCentre},
        {"a swatch's top-left pixel", {52, 13}},
        {"a swatch's bottom-right pixel", {63, 24}},
        {"a vertical gap line", {12, 40}},
        {"a horizontal gap line", {100, 25}},
        {"the grid's top-left pixel, under the accelerated screen", {0, 0}},
        {"the grid's last column, a gap line", {246, 300}},
        {"the first column right of the grid", {247, 300}},
        {"the grid's last swatch", WhiteSwatchCentre},
        {"the first row below the grid", {100, 650}},
        {"the template field", {100, 660}},
        {"the panel", PanelBackground},
        {"the title bar", {100, -10}},
        {"left of the window", {-40, 300}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.where);
        const ScreenBlock fromMotion = readoutAt(row.point);
        ASSERT_NE(fromMotion, blueReadout);
        run.movePointerTo(blue);
        ASSERT_TRUE(readoutShows(run, blueReadout));

        HeldPointer held(run.display());
        ASSERT_TRUE(held.held()) << "another client holds the pointer";
        run.movePointerTo(row.point.x, row.point.y);
        ASSERT_TRUE(other.showAt(client.x + 260, client.y + 420));   // over the panel, below the options
        other.hide();
        EXPECT_TRUE(readoutShows(run, fromMotion));
    }
}

// A window moved under a pointer that stays still puts another pixel under it without
// any motion; the readout must follow all the same.
TEST_F(ScreenStateTest, ReadoutFollowsTheWindowMovedUnderAStillPointer)
{
    constexpr int Shift = 2 * 13;                    // two swatches to the right
    const ClientPoint pointer = RedSwatchCentre;
    const ClientPoint afterMove{pointer.x - Shift, pointer.y};   // row 0, column 7
    ASSERT_TRUE(focusInfoButton(run));
    const ScreenBlock shiftedReadout = readoutAt(afterMove);
    ASSERT_NE(readoutAt(pointer), shiftedReadout);

    const ScreenRect before = run.client();
    const std::optional<ScreenRect> frame = frameArea(run.display(), run.mainWindow());
    ASSERT_TRUE(frame);
    XMoveWindow(run.display(), run.mainWindow(), frame->x + Shift, frame->y);
    XSync(run.display(), False);
    ASSERT_TRUE(waitUntil([&] { return clientArea(run.display(), run.mainWindow()).x == before.x + Shift; },
                          WindowTimeout))
        << "the window manager did not move the window";
    // The labels moved with the window: read them where they are now.
    const ScreenRect movedLabels{before.x + Shift + ReadoutLabels.x, before.y + ReadoutLabels.y, ReadoutLabels.width,
                                 ReadoutLabels.height};
    EXPECT_TRUE(waitUntil([&] { return readScreen(run.display(), movedLabels).pixels == shiftedReadout.pixels; },
                          ScreenTimeout))
        << "the readout still shows the pixel the pointer left";
}

}  // namespace
