// Finds top-level windows by title, wherever the window manager has framed them,
// and tells where a window's client area, frame and close button lie on screen.
// Reads only; moving the pointer or clicking lives in x_input.h.
#pragma once

#include "screen.h"

#include <X11/Xlib.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// _NET_WM_NAME, else WM_NAME; empty when the window has neither.
std::string windowTitle(Display* display, Window window);

// Every viewable window that carries a title, found by walking the whole tree;
// the window manager's own check window is left out.
std::vector<Window> titledWindows(Display* display);
std::optional<Window> findWindowByTitle(Display* display, std::string_view title);
// The client window the window manager names active (_NET_ACTIVE_WINDOW), if any.
std::optional<Window> activeWindow(Display* display);
// The keyboard focus as the server holds it: a window, None or PointerRoot.
Window inputFocus(Display* display);
// The window that has the keyboard focus: where keys go under any window manager or none.
// Nothing while the focus is None or follows the pointer (PointerRoot).
std::optional<Window> focusWindow(Display* display);
// True when typed keys go to `client`: it has the focus, or the focus follows the pointer
// (PointerRoot, where a focus-follows-mouse manager such as twm may leave it) and the pointer
// is over the client's window.
bool keysReach(Display* display, Window client);

ScreenRect clientArea(Display* display, Window window);   // on screen, border excluded

struct FrameExtents {
    int left = 0;
    int right = 0;
    int top = 0;
    int bottom = 0;
};
// What the window manager added around the client (_NET_FRAME_EXTENTS).
std::optional<FrameExtents> frameExtents(Display* display, Window client);
// The window manager's frame: the root's child that holds the client, and its area.
std::optional<Window> frameWindow(Display* display, Window client);
std::optional<ScreenRect> frameArea(Display* display, Window client);
// The root's child that holds `client`: its frame, or the client itself where none framed it.
std::optional<Window> topLevelOf(Display* display, Window client);
// The root's child that shows at (x, y) on the screen, if any.
std::optional<Window> topLevelAt(Display* display, int x, int y);
// True when `upper`'s frame lies above `lower`'s in the stacking order of the screen.
bool isStackedAbove(Display* display, Window upper, Window lower);
// openbox's close button: the rightmost square button in the frame's title bar.
std::optional<ScreenRect> closeButtonArea(Display* display, Window client);
