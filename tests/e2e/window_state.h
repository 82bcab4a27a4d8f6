// Whether the window manager shows a client window as minimised, read from the two
// properties desktops publish for it, and the requests by which a user minimises a
// window from its frame and brings it back from the task bar.
#pragma once

#include <X11/Xlib.h>

// True when WM_STATE says Iconic or _NET_WM_STATE holds _NET_WM_STATE_HIDDEN.
bool isMinimised(Display* display, Window client);

// Asks the window manager to minimise the window (ICCCM WM_CHANGE_STATE).
void requestMinimise(Display* display, Window client);
// Asks it to show the window again and activate it, as a task bar does for a click.
void requestRestore(Display* display, Window client);
