// Everything the event loop owns for the whole run.
#pragma once

#include "picker/picker_state.h"
#include "platform/platform.h"

struct LoopState {
    bool quitRequested = false;
    int pollCredit = 0;            // passes still to fetch without waiting
    platform::Event event;         // of this pass's fetch; code 0 when a poll found nothing
    PickerState picker;
};
