// Everything the event loop owns for the whole run.
#pragma once

#include "picker/picker_state.h"

struct LoopState {
    int quitRequested = 0;
    int pollCredit = 0;            // passes still to fetch without waiting
    int eventCode = 0;             // of this pass's fetch; 0 when a poll found nothing
    int eventControl = 0;
    int eventWindow = 0;
    PickerState picker;
};
