// Waits until a click injected through XTest has been let through to the program. The
// window manager takes a click on a client window in a grab of its own, with the pointer
// frozen, until it has focused and raised the client; pointer motion or keys sent meanwhile
// can overtake the click or move it away from where it was made. Also tells when another
// client has grabbed pointer and keyboard, so that a click goes to that grab.
#pragma once

#include <X11/Xlib.h>

#include <chrono>

// True once no client holds the pointer grabbed; false if one still does after `timeout`.
bool waitForClickDelivery(Display* display, std::chrono::milliseconds timeout = std::chrono::seconds(5));

// True once another client holds both the pointer and the keyboard grabbed, as an
// eyedropper does while it waits for its click; false if not within `timeout`.
bool waitForInputGrab(Display* display, std::chrono::milliseconds timeout = std::chrono::seconds(5));
