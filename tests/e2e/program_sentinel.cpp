/*
 * Drives the info window with X input and waits for the visible effect of each step before sending
 * the next, returning the first step that fails as an AssertionResult. Opening with Space relies
 * on focusInfoButton() having been called earlier in the run.
 */
#include "program_sentinel.h"

#include "window_lookup.h"
#include "x_input.h"

#include <X11/keysym.h>

namespace {

// Bounds each wait by itself: the four waits of infoWindowOpensAndCloses() may together take 40
// seconds.
constexpr auto WindowTimeout = 10s;

}  // namespace

testing::AssertionResult infoWindowOpensAndCloses(const PickerRun& run, InfoOpening opening)
{
    Display* display = run.display();
    if (opening == InfoOpening::ClickOnInfo) {
        run.movePointerTo(controlCentre(InfoButton));
        if (!clickButton(display))
            return testing::AssertionFailure() << "the click on INFO was never let through";
    } else {
        pressKeys(display, {XK_space});
    }
    // The first wait stores the window it finds here, and the second compares the active window
    // with it.
    std::optional<Window> info;
    if (!waitUntil([&] { return (info = findWindowByTitle(display, InfoWindowTitle)).has_value(); }, WindowTimeout))
        return testing::AssertionFailure() << "INFO opened no window";
    // Keys go to the active window.
    if (!waitUntil([&] { return activeWindow(display) == info; }, WindowTimeout))
        return testing::AssertionFailure() << "the info window never became active";
    pressKeys(display, {XK_Escape});
    if (!waitUntil([&] { return !findWindowByTitle(display, InfoWindowTitle); }, WindowTimeout))
        return testing::AssertionFailure() << "Escape did not close the info window";
    // Until then the next click may still land on the closed window's frame.
    if (!waitUntil([&] { return activeWindow(display) == run.mainWindow(); }, WindowTimeout))
        return testing::AssertionFailure() << "the main window did not become active again";
    return testing::AssertionSuccess();
}

testing::AssertionResult focusInfoButton(const PickerRun& run)
{
    // A Tab sent before the main window is active would not reach it, and INFO would stay without
    // focus.
    if (!waitUntil([&] { return activeWindow(run.display()) == run.mainWindow(); }, WindowTimeout))
        return testing::AssertionFailure() << "the main window never became active";
    pressKeys(run.display(), {XK_Tab});
    // Success means that the Tab was sent; whether INFO took the focus shows only when Space opens
    // the window.
    return testing::AssertionSuccess();
}
