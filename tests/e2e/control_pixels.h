// Whether the program has drawn a control yet, told from the pixels the screen shows where
// the control stands. A window of the program shows whatever lay beneath it until the
// program draws there, so each test looks for what only the drawn control has together.
// Reads blocks handed in; reading the screen lives in screen.h.
#pragma once

#include "screen.h"

// A raised push button with its caption, the block being the button's box: a light edge
// along the top, a dark one along the bottom, and dark glyphs inside.
bool showsRaisedButton(const ScreenBlock& button);
// Dark glyphs among pixels of the window's face colour.
bool showsTextOn(const ScreenBlock& area, Rgb face);
