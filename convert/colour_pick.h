// Picks one pixel of the screen the way the session allows: through the desktop portal on
// Wayland (an X11 grab there sees only XWayland windows), through an X11 grab elsewhere.
#pragma once

#include "convert/pick_result.h"
#include "convert/signal_watch.h"

PickResult pickColour(const SignalWatch& signals);

// The pixel at x,y read at once, on X11 only: a portal has no way to read a given position.
PickResult readColourAt(int x, int y);
