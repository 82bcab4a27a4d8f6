// The event loop: one fetch per pass (blocking only when the last pass brought nothing),
// then pointer tracking, then at most one handler. Nothing else reacts to events.
#pragma once

#include "app/loop_state.h"

// After a pass that fetched something the next one polls; one empty poll later it blocks again.
int nextPollCredit(int pollCredit, int eventCode);

void runPass(LoopState& state);
void runLoop(LoopState& state);    // until the pass that handles the main window's close
