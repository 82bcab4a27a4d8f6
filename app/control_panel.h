// The controls of the main window: readout labels, format and after-click options,
// the template field, the last-copy frame and the INFO button. No behaviour of their own.
#pragma once

void createControlPanel();
