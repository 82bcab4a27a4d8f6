// Pointer motion as a hand makes it: XTest motions in small steps across an area of the
// screen, row after row, each one synced with the server before the next is sent.
#pragma once

#include "screen.h"

#include <X11/Xlib.h>

// `events` motions inside `area` (on screen); no two in a row land on the same pixel.
void sweepPointer(Display* display, const ScreenRect& area, int events);
