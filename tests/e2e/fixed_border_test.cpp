// The borders of both windows are fixed under each window manager: a drag on a frame's
// corner, as a user makes it to resize, leaves the client area at the size it opened with.

// GoogleTest first: Xlib defines None and Bool as macros, which its own names would hit.
#include <gtest/gtest.h>

#include "click_delivery.h"
#include "picker_run.h"
#include "window_lookup.h"
#include "window_manager_requests.h"
#include "window_state.h"
#include "x_input.h"

#include <optional>

namespace {

constexpr auto WindowTimeout = 10s;

class FixedBorder : public testing::TestWithParam<WindowManager> {
protected:
    Display* display() const { return run.display(); }

    // Press on the frame's bottom-right corner, pull it outwards in steps, let go, at a
    // user's pace: each step only once the window manager and the program have dealt with
    // the one before, as they have the time to while a hand moves.
    void dragBottomRightCorner(Window client)
    {
        const std::optional<ScreenRect> frame = frameArea(display(), client);
        ASSERT_TRUE(frame) << "the window has no frame";
        constexpr int Steps = 6;
        constexpr int StepX = 12;
        constexpr int StepY = 14;
        const int cornerX = frame->x + frame->width - 2;
        const int cornerY = frame->y + frame->height - 2;
        const auto takenIn = [&] { return windowManagerCaughtUp(display()) && run.waitUntilIdle(); };
        movePointer(display(), cornerX, cornerY);
        pressButton(display());
        for (int step = 1; step <= Steps; ++step) {
            ASSERT_TRUE(takenIn());
            movePointer(display(), cornerX + step * StepX, cornerY + step * StepY);
        }
        ASSERT_TRUE(takenIn());
        releaseButton(display());
        ASSERT_TRUE(waitForClickDelivery(display()));
    }

    testing::AssertionResult keepsItsSize(Window client, int width, int height)
    {
        ScreenRect area;
        if (settlesInto(display(), [&] { area = clientArea(display(), client);
                                         return area.width == width && area.height == height; },
                        WindowTimeout))
            return testing::AssertionSuccess();
        return testing::AssertionFailure() << "the client area is " << area.width << "x" << area.height << ", not "
                                           << width << "x" << height;
    }

    PickerRun run{GetParam()};
};

TEST_P(FixedBorder, CornerDragLeavesEitherWindowAtItsSize)
{
    ASSERT_TRUE(run.waitForMainWindow());
    {
        SCOPED_TRACE("main window");
        dragBottomRightCorner(run.mainWindow());
        EXPECT_TRUE(keepsItsSize(run.mainWindow(), 325, 720));
        EXPECT_FALSE(isEnlarged(display(), run.mainWindow())) << "the drag maximised the main window";
    }
    {
        SCOPED_TRACE("info window");
        run.movePointerTo(controlCentre(InfoButton));
        clickButton(display());
        std::optional<Window> info;
        ASSERT_TRUE(waitUntil([&] { return (info = findWindowByTitle(display(), InfoWindowTitle)).has_value(); },
                              WindowTimeout))
            << "INFO opened no window";
        ASSERT_TRUE(settlesInto(display(), [&] { return frameArea(display(), *info).has_value(); }, WindowTimeout));
        dragBottomRightCorner(*info);
        EXPECT_TRUE(keepsItsSize(*info, 380, 520));
    }
}

INSTANTIATE_TEST_SUITE_P(, FixedBorder, testing::Values(WindowManager::Openbox, WindowManager::Metacity),
                         [](const testing::TestParamInfo<WindowManager>& param) { return nameOf(param.param); });

}  // namespace
