// Runs in every loop pass: puts the palette on screen, takes the pointer (from the
// event where it says, from the last one while the window has not lost track of it
// since, else from the server), finds the swatch cell under it and shows the colour
// there (black outside the palette).
#pragma once

#include "picker/picker_state.h"
#include "platform/platform.h"

void trackPointer(PickerState& picker, const platform::Event& event);

// The readout half, without the screen: cell and colour for a pointer in client
// coordinates.
void followPointer(PickerState& picker, platform::Point pointer);

// Puts the values of `colour` on the readout labels and keeps its readout for a copy.
void showReadoutOf(PickerState& picker, Color24 colour);
