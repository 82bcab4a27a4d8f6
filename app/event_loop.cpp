#include "app/event_loop.h"

#include "app/handles.h"
#include "info/info_window.h"
#include "picker/pick.h"
#include "picker/tracking.h"
#include "platform/platform.h"

int nextPollCredit(int pollCredit, int eventCode)
{
    if (eventCode > 0)
        pollCredit = 2;
    return pollCredit > 0 ? pollCredit - 1 : 0;
}

// The conditions exclude each other, so at most one handler runs in a pass.
static void handleEvent(LoopState& state)
{
    const int code = state.eventCode;
    if (code == platform::LeftClickEvent && state.eventWindow == MainWindow)
        handleLeftClick(state.picker);
    if (code == platform::ControlEvent && state.eventControl == InfoButton)
        openInfoWindow();
    if (code == platform::ControlEvent && state.eventWindow == InfoWindow)
        handleInfoControl(state.eventControl);
    if (code == platform::CloseEvent && state.eventWindow == InfoWindow)
        closeInfoWindow();
    if (code == platform::CloseEvent && state.eventWindow == MainWindow)
        state.quitRequested = 1;
}

void runPass(LoopState& state)
{
    state.eventCode = state.pollCredit <= 0 ? platform::waitEvent() : platform::pollEvent();
    state.eventControl = platform::eventControl();
    state.eventWindow = platform::eventWindow();
    state.pollCredit = nextPollCredit(state.pollCredit, state.eventCode);
    trackPointer(state.picker);
    handleEvent(state);
}

void runLoop(LoopState& state)
{
    do
        runPass(state);
    while (state.quitRequested != 1);
}
