// Runs in every loop pass: puts the palette on screen, reads the pointer, finds the
// swatch cell under it and shows the colour there (black outside the palette).
#pragma once

#include "picker/picker_state.h"

void trackPointer(PickerState& picker);
