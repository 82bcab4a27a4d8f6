// The info window as the modal dialog of the main window, under each window manager that
// honours dialogs: whatever the title bar, a pager or a taskbar does to the main window
// while the info window is open, the main window keeps its size and state, the info window
// stays above it with the keyboard, and the info window cannot be minimised out of sight.

// GoogleTest first: Xlib defines None and Bool as macros, which its own names would hit.
#include <gtest/gtest.h>

#include "picker_run.h"
#include "window_lookup.h"
#include "window_manager_requests.h"
#include "window_state.h"
#include "x_input.h"

#include <X11/keysym.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <sstream>
#include <string>

namespace {

constexpr auto WindowTimeout = 10s;

bool isViewable(Display* display, Window window)
{
    XWindowAttributes attributes{};
    return XGetWindowAttributes(display, window, &attributes) && attributes.map_state == IsViewable;
}

class InfoWindowOverMainWindow : public testing::TestWithParam<WindowManager> {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(run.waitForMainWindow());
        run.movePointerTo(controlCentre(InfoButton));
        ASSERT_TRUE(clickButton(display()));
        ASSERT_TRUE(waitUntil([&] { return (info = findWindowByTitle(display(), InfoWindowTitle)).has_value(); },
                              WindowTimeout))
            << "INFO opened no window";
        ASSERT_TRUE(settlesInto(display(), [&] { return arrangementHolds(); }, WindowTimeout))
            << "the info window never stood over the main window with the focus: " << arrangement();
    }

    Display* display() const { return run.display(); }
    Window main() const { return run.mainWindow(); }

    // The main window as it opened; the info window shown above it, with the keyboard.
    bool arrangementHolds() const
    {
        const ScreenRect client = clientArea(display(), main());
        return client.width == 325 && client.height == 720 && isViewable(display(), main()) &&
               !isMinimised(display(), main()) && !isEnlarged(display(), main()) && isViewable(display(), *info) &&
               !isMinimised(display(), *info) && isStackedAbove(display(), *info, main()) &&
               focusWindow(display()) == info;
    }

    std::string arrangement() const
    {
        std::ostringstream text;
        const ScreenRect client = clientArea(display(), main());
        text << "main window " << client.width << "x" << client.height
             << (isViewable(display(), main()) ? "" : ", unmapped")
             << (isMinimised(display(), main()) ? ", minimised" : "")
             << (isEnlarged(display(), main()) ? ", maximised or full screen" : "") << "; info window"
             << (isViewable(display(), *info) ? "" : " unmapped") << (isMinimised(display(), *info) ? " minimised" : "")
             << (isStackedAbove(display(), *info, main()) ? " above" : " below") << " it; focus on 0x" << std::hex
             << focusWindow(display()).value_or(None) << " (main 0x" << main() << ", info 0x" << *info << ")";
        return text.str();
    }

    // The middle of the main window's title bar, clear of its buttons.
    std::optional<std::pair<int, int>> titleBarMiddle() const
    {
        const std::optional<ScreenRect> frame = frameArea(display(), main());
        const std::optional<FrameExtents> extents = frameExtents(display(), main());
        if (!frame || !extents || extents->top <= 0)
            return std::nullopt;
        return std::pair{frame->x + frame->width / 2, frame->y + extents->top / 2};
    }

    void clickTitleBar(int clicks)
    {
        const std::optional<std::pair<int, int>> middle = titleBarMiddle();
        ASSERT_TRUE(middle) << "the main window has no title bar";
        movePointer(display(), middle->first, middle->second);
        for (int click = 0; click < clicks; ++click)
            ASSERT_TRUE(clickButton(display()));
    }

    PickerRun run{GetParam()};
    std::optional<Window> info;
};

TEST_P(InfoWindowOverMainWindow, MainWindowsTitleBarActionsChangeNothingAndTheInfoWindowStaysUp)
{
    struct Action {
        const char* what;
        std::function<void()> perform;
    };
    const Action actions[] = {
        {"maximise the main window, as a pager asks", [&] { requestMaximiseAsPager(display(), main()); }},
        {"make the main window full screen, as a pager asks", [&] { requestFullScreenAsPager(display(), main()); }},
        {"minimise the main window, as a taskbar asks", [&] { requestMinimise(display(), main()); }},
        {"click on the main window's title bar", [&] { clickTitleBar(1); }},
        {"double-click on the main window's title bar", [&] { clickTitleBar(2); }},
        {"minimise the info window, as a taskbar asks", [&] { requestMinimise(display(), *info); }},
        {"maximise the info window, as a pager asks", [&] { requestMaximiseAsPager(display(), *info); }},
    };
    for (const Action& action : actions) {
        SCOPED_TRACE(action.what);
        action.perform();
        EXPECT_TRUE(settlesInto(display(), [&] { return arrangementHolds(); }, WindowTimeout)) << arrangement();
        ASSERT_TRUE(findWindowByTitle(display(), InfoWindowTitle)) << "the info window closed";
    }
    EXPECT_EQ(clientArea(display(), *info).width, 380);
    EXPECT_EQ(clientArea(display(), *info).height, 520);

    pressKeys(display(), {XK_Escape});
    EXPECT_TRUE(waitUntil([&] { return !findWindowByTitle(display(), InfoWindowTitle); }, WindowTimeout))
        << "Escape did not close the info window";
}

INSTANTIATE_TEST_SUITE_P(, InfoWindowOverMainWindow, testing::Values(WindowManager::Openbox, WindowManager::Metacity),
                         [](const testing::TestParamInfo<WindowManager>& param) { return nameOf(param.param); });

}  // namespace
