// Waits for the window manager to have handled what the test sent before. It acts on
// requests (a close button, a pager's close request, a program's request to minimise) by
// sending messages or changing properties of its own, which a check made at once, or input
// sent after, could overtake.
#pragma once

#include <X11/Xlib.h>

#include <chrono>

// True once the window manager has handled every event and request that reached it before
// this call: it answers a request of ours (_NET_REQUEST_FRAME_EXTENTS) that it takes in turn
// with them. openbox answers it; twm does not, and this then gives false after `timeout`.
bool waitForWindowManager(Display* display, std::chrono::milliseconds timeout = std::chrono::seconds(5));
