// The info window: help on the formats and wildcards, the maker's links and the
// donation button. Built afresh on each opening; the main window is disabled meanwhile.
#pragma once

void openInfoWindow();
void handleInfoControl(int control);
void closeInfoWindow();
