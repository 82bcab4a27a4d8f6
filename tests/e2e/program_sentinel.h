// Proof that the program has handled every input sent to it before: it opens the info
// window and closes it again, two steps it takes in its own loop, in the order the input
// came and so after everything before them. Checks of what must not have happened, and of a
// screen that must not have changed, run after it. The pointer stays where it is.
#pragma once

// GoogleTest first: Xlib defines None and Bool as macros, which its own names would hit.
#include <gtest/gtest.h>

#include "picker_run.h"

enum class InfoOpening {
    SpaceOnInfo,   // Space with INFO holding the keyboard focus (see focusInfoButton)
    ClickOnInfo,   // a click on INFO: moves the pointer there
};

// Opens the info window, waits until it is active, closes it with Escape and waits until the
// main window is active again.
testing::AssertionResult infoWindowOpensAndCloses(const PickerRun& run, InfoOpening opening);

// Gives INFO the keyboard focus with one Tab, in a run where no control has had it yet. Only
// clicks on controls take it away again.
testing::AssertionResult focusInfoButton(const PickerRun& run);
