// Pointer motion as a hand makes it: XTest motions in small steps across an area of the
// screen, row after row, each one synced with the server before the next is sent.
#pragma once

#include "screen.h"

#include <X11/Xlib.h>

#include <chrono>

// `events` motions inside `area` (on screen); no two in a row land on the same pixel.
// With a `pace`, each motion is sent that long after the one before (1 ms for a 1000 Hz
// mouse); without one, each follows as soon as the server has taken the last.
void sweepPointer(Display* display, const ScreenRect& area, int events,
                  std::chrono::microseconds pace = std::chrono::microseconds::zero());
