// QUORVEL: start up, run the event loop until the main window is closed, free everything.
#include "app/event_loop.h"
#include "app/startup.h"

#include <malloc.h>

int main()
{
    // Templates and their copies may be megabytes long, and each change of the template
    // field hands its whole text to the loop. glibc would raise its mmap threshold to the
    // size of the first such block freed and keep later ones in the heap, where a freed
    // text stays resident; fixed, every block this large goes back to the system when freed.
    mallopt(M_MMAP_THRESHOLD, 256 * 1024);
    LoopState state;
    const StartupResult started = startUp(state);
    if (started == StartupResult::Running)
        runLoop(state);
    endRun();
    return exitCodeOf(started);
}
