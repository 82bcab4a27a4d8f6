// Whether the window manager shows a client window as minimised, read from the two
// properties desktops publish for it. Reads only; minimising is the program's business.
#pragma once

#include <X11/Xlib.h>

// True when WM_STATE says Iconic or _NET_WM_STATE holds _NET_WM_STATE_HIDDEN.
bool isMinimised(Display* display, Window client);
