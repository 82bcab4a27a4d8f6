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

// At most one handler runs in a pass; nothing else reacts to an event.
static void handleEvent(LoopState& state)
{
    const platform::Event& event = state.event;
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
        break;
    case platform::CloseEvent:
        if (event.window == InfoWindow)
            closeInfoWindow(MainWindow);
        else if (event.window == MainWindow)
            state.quitRequested = 1;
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
    while (state.quitRequested != 1);
}
