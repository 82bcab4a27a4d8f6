// Waits for the window manager to have passed on what the test sent. It takes a click on a
// client window in a grab of its own, with the pointer frozen, until it has focused and
// raised the client; pointer motion or keys sent meanwhile can overtake the click or move it
// away from where it was made. And it acts on requests (a close button, a pager's close
// request) by sending messages of its own, which input sent after the request can overtake.
#pragma once

#include <X11/Xlib.h>

#include <chrono>

// True once no client holds the pointer grabbed; false if one still does after `timeout`.
bool waitForClickDelivery(Display* display, std::chrono::milliseconds timeout = std::chrono::seconds(5));

// True once the window manager has handled every event and request that reached it before
// this call: it answers a request of ours that it takes in turn with them.
bool waitForWindowManager(Display* display, std::chrono::milliseconds timeout = std::chrono::seconds(5));
