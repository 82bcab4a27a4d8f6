// Writes a readout into the six value labels of the main window.
#pragma once

#include "colour/readout.h"

void showReadout(const ColorReadout& readout);
