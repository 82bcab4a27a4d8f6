// The info window: help on the formats and wildcards, the maker's links and the
// donation button. Built afresh on each opening; the window that opened it (its owner)
// is disabled meanwhile. Its control numbers stay inside info_window.cpp.
#pragma once

inline constexpr int InfoWindow = 1;

void openInfoWindow(int owner);
void handleInfoControl(int control);
void closeInfoWindow(int owner);   // the owner is made active and enabled again
