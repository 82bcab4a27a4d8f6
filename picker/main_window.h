// The picker's window and everything on it: opening it, its control panel, the readout
// labels, the copy of a pick with its last-copy label, and minimising after a pick. Its
// control numbers stay inside main_window.cpp; callers speak of what the controls mean.
#pragma once

#include "colour/readout.h"
#include "image/raster.h"

inline constexpr int MainWindow = 0;

bool openMainWindow();             // shown normal and made active
void createControlPanel();         // once, after the window has opened
bool isInfoButton(int control);

void paintPalette(const Raster& paletteImage);   // at the client area's top-left corner
void showReadout(const ColorReadout& readout);
// The text of the chosen format goes to the clipboard and into the last-copy label;
// the options and the template are read afresh each time.
void copyReadout(const ColorReadout& readout);
void minimizeIfChosen();           // when "Minimize" is the after-click option
