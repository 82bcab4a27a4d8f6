// Draws the 950 swatches into the picker's palette image once at start-up and makes the
// marker's first backup. Everything later reads colours from that image. Memory only.
#pragma once

#include "picker/picker_state.h"

void buildPaletteImage(PickerState& picker);
