// QUORVEL: start up, run the event loop until the main window is closed, free everything.
#include "app/event_loop.h"
#include "app/startup.h"

int main()
{
    LoopState state;
    const StartupResult started = startUp(state);
    if (started == StartupResult::Running)
        runLoop(state);
    endRun();
    return exitCodeOf(started);
}
