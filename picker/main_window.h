// The picker's window and everything on it: opening it, its control panel, the readout
// labels, the copy of a pick with its last-copy label, and minimising after a pick. Its
// controls are laid out in main_window_layout.h; callers speak of what the controls mean.
#pragma once

#include "colour/readout.h"
#include "palette/raster.h"
#include "picker/picker_state.h"

#include <string_view>

inline constexpr int MainWindow = 0;

bool openMainWindow();             // shown normal and made active
void createControlPanel(const PanelChoices& choices);   // once, after the window has opened
bool isInfoButton(int control);
// Takes the new value of a control of the panel (an option chosen, the template's text);
// other controls change nothing.
// A template's text is taken over, not copied: it may be megabytes long.
void takeControlValue(PanelChoices& choices, int control, std::string text);
// Sets the panel's widgets to the choices where they show something else.
void showChoices(const PanelChoices& choices);

void paintPalette(const Raster& paletteImage);   // at the client area's top-left corner
void showReadout(const ColorReadout& readout);
// The text in the chosen format goes to the clipboard and into the last-copy label.
void copyReadout(const ColorReadout& readout, const PanelChoices& choices);
void minimizeIfChosen(const PanelChoices& choices);   // when "Minimize" is the after-click option
