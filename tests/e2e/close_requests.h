// The two ways a user asks a window to close that every test of closing goes through:
// the close button on the window manager's frame and Alt+F4.
#pragma once

// GoogleTest first: Xlib defines None and Bool as macros, which its own names would hit.
#include <gtest/gtest.h>

#include <X11/Xlib.h>

#include <array>

struct CloseRequest {
    const char* how;
    void (*perform)(Display* display, Window client);
};

void clickCloseButton(Display* display, Window client);
void pressAltF4(Display* display, Window client);
// What a taskbar or pager sends (_NET_CLOSE_WINDOW); the window manager passes it on.
void requestCloseAsPager(Display* display, Window client);
// What every window manager's close sends to the client itself (WM_DELETE_WINDOW); it
// needs no window manager to pass it on.
void requestCloseAsWindowManager(Display* display, Window client);

inline constexpr std::array UserCloseRequests{
    CloseRequest{"close button on the frame", clickCloseButton},
    CloseRequest{"Alt+F4", pressAltF4},
};
