// A left click in the main window: marks the swatch under the pointer, shows and copies its
// colour (beside the palette it copies nothing), and minimises the window if asked to.
#pragma once

#include "picker/picker_state.h"

void handleLeftClick(PickerState& picker);

// The drawing half of a pick, on the picker's images only: the old marker's block goes
// back, the swatch's colour is read at its centre, the new block is saved and the
// marker drawn. Needs a pointer inside the palette.
void markPointedSwatch(PickerState& picker);
