// Whether the window manager shows a client window as minimised, or maximised or full
// screen, read from the properties desktops publish for it. Reads only; asking for either
// is window_manager_requests.h's.
#pragma once

#include <X11/Xlib.h>

// True when WM_STATE says Iconic or _NET_WM_STATE holds _NET_WM_STATE_HIDDEN.
bool isMinimised(Display* display, Window client);
// True when _NET_WM_STATE holds either maximised state or full screen.
bool isEnlarged(Display* display, Window client);
