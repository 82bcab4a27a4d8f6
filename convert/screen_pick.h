// The eyedropper on an X11 screen: grabs the pointer (with a crosshair) and the keyboard;
// the next left click anywhere gives the pixel under it as the screen shows it, on any of
// the usual visuals; Escape or a right click cancels. The grab ends with the pick. Or the
// pixel at a given position, with no grab and no click.
#pragma once

#include "convert/pick_result.h"
#include "convert/signal_watch.h"

PickResult pickFromScreen(const SignalWatch& signals);

// The pixel at x,y of the default screen, read at once without a grab, for scripts;
// Failed for a position off the screen.
PickResult readFromScreenAt(int x, int y);
