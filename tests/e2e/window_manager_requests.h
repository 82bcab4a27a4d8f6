// What a pager, a taskbar or a title bar asks the window manager to do with a client window,
// sent through the root window as they send it, and a round trip through the window manager
// that tells when it has dealt with everything asked before. Sends and waits only; reading
// what came of it lives in window_state.h.
#pragma once

#include <X11/Xlib.h>

#include <chrono>
#include <functional>
#include <initializer_list>

// A client message about `client` to the window manager: `message` names its type, and up
// to five 32-bit values follow.
void askWindowManager(Display* display, Window client, const char* message, std::initializer_list<long> values);

// _NET_WM_STATE with both maximised states added, as a pager or a maximise button asks it.
void requestMaximiseAsPager(Display* display, Window client);
// _NET_WM_STATE with full screen added.
void requestFullScreenAsPager(Display* display, Window client);
// WM_CHANGE_STATE to IconicState, as a minimise button or a taskbar asks it (ICCCM).
void requestMinimise(Display* display, Window client);
// Asks it to show the window again and activate it, as a task bar does for a click.
void requestRestore(Display* display, Window client);

// True once the window manager has answered a request sent after everything before it
// (_NET_REQUEST_FRAME_EXTENTS for a window of our own): it takes requests in order, so all
// earlier ones have been carried out by then. Managers that offer no such request (twm)
// never answer.
bool windowManagerCaughtUp(Display* display, std::chrono::milliseconds timeout = std::chrono::seconds(5));

// True once the window manager has caught up and `holds` is true, and true again after one
// more round through it: a manager may carry out a request in steps (state first, the new
// size when it is next idle), and the program answers each step.
bool settlesInto(Display* display, const std::function<bool()>& holds,
                 std::chrono::milliseconds timeout = std::chrono::seconds(5));
