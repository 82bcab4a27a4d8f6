// The picker's 950 swatches as a list: grid order, row by row and left to right, through the
// chosen output. A template also knows [ROW] and [COL] (from 1), replaced before the colour's
// wildcards, so one template can write a whole header of named constants.
#pragma once

#include "convert/colour_output.h"

void listPalette(ColourWriter& writer, const OutputChoice& choice);
