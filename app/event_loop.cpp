#include "app/event_loop.h"

#include "info/info_window.h"
#include "picker/main_window.h"
#include "picker/pick.h"
#include "picker/tracking.h"

int nextPollCredit(int pollCredit, int eventCode)
{
    if (eventCode > 0)
        pollCredit = 2;
    return pollCredit > 0 ? pollCredit - 1 : 0;
}

// The info window is modal: input the main window took in the same batch as the click
// that opened it, or while the window manager still passed it on, counts for nothing.
// A close of the main window that an end signal asked for still counts.
static bool ignoredWhileInfoOpen(const platform::Event& event)
{
    const bool named = event.code == platform::LeftClickEvent || event.code == platform::ControlEvent ||
                       event.code == platform::CloseEvent;
    if (!named || event.window != MainWindow || !platform::isWindowOpen(InfoWindow))
        return false;
    return event.code != platform::CloseEvent || platform::endingSignal() == 0;
}

// At most one handler runs in a pass; nothing else reacts to an event.
static void handleEvent(LoopState& state)
{
    const platform::Event& event = state.event;
    if (ignoredWhileInfoOpen(event)) {
        // The widget may show what was refused: it goes back to the choices.
        showChoices(state.picker.choices);
        return;
    }
    switch (event.code) {
    case platform::LeftClickEvent:
        // A click in the info window picks nothing.
        if (event.window == MainWindow)
            handleLeftClick(state.picker);
        break;
    case platform::ControlEvent:
        // INFO lives only in the main window; the info window's own controls are its links and button.
        if (isInfoButton(event.control))
            openInfoWindow(MainWindow);
        else if (event.window == InfoWindow)
            handleInfoControl(event.control);
        else if (event.window == MainWindow)
            takeControlValue(state.picker.choices, event.control, std::move(state.event.text));
        break;
    case platform::CloseEvent:
        if (event.window == InfoWindow)
            closeInfoWindow(MainWindow);
        else if (event.window == MainWindow)
            state.quitRequested = true;
        break;
    default:
        break;   // other activity only wakes the loop
    }
}

void runPass(LoopState& state)
{
    state.event = state.pollCredit <= 0 ? platform::waitEvent() : platform::pollEvent();
    state.pollCredit = nextPollCredit(state.pollCredit, state.event.code);
    trackPointer(state.picker, state.event);
    handleEvent(state);
}

void runLoop(LoopState& state)
{
    do
        runPass(state);
    while (!state.quitRequested);
}
