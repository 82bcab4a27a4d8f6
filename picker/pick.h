// A left click in the main window: marks the swatch under the pointer, shows and copies
// its colour (black's values outside the palette), and minimises the window if asked to.
#pragma once

#include "picker/picker_state.h"

void handleLeftClick(PickerState& picker);
