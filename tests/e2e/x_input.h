// Pointer and keyboard input injected through XTest, as if a user did it.
// Each call returns once the server has taken its input in, not only once it is sent; a
// click, once the window manager has let it through as well. Nothing here waits for the
// program's reaction.
#pragma once

#include <X11/Xlib.h>

#include <ostream>
#include <vector>

// Moves the pointer to (x, y) on the root window.
void movePointer(Display* display, int x, int y);
struct ScreenPoint {
    int x = 0;
    int y = 0;
};
std::ostream& operator<<(std::ostream& out, const ScreenPoint& point);   // "(x, y)"
// Moves the pointer through `points` as fast as the server takes them, flushed and synced
// once at the end: dense motion, as a hand moving fast makes it.
void movePointerAlong(Display* display, const std::vector<ScreenPoint>& points);
// Presses and releases a mouse button (1 left, 2 middle, 3 right) where the pointer is.
// The window manager takes a click on a client window in a grab of its own, with the pointer
// frozen, until it has focused and raised the client; a motion sent meanwhile moves the
// release to where the motion went. So this returns once no client holds the pointer
// grabbed; false if one still does after a few seconds.
bool clickButton(Display* display, unsigned button = 1);
// One half of a click each, for drags: press, move, release.
void pressButton(Display* display, unsigned button = 1);
void releaseButton(Display* display, unsigned button = 1);
// Presses the keys in order and releases them in reverse: {XK_Alt_L, XK_F4} is Alt+F4.
void pressKeys(Display* display, const std::vector<KeySym>& keys);
