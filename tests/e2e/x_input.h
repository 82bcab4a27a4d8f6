// Pointer and keyboard input injected through XTest, as if a user did it.
// Each call is flushed to the server before it returns; nothing here waits for a reaction.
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
// The release is flushed and synced before anything that follows: the server would
// otherwise give it the position of a motion sent right after it.
void clickButton(Display* display, unsigned button = 1);
// One half of a click each, for drags: press, move, release.
void pressButton(Display* display, unsigned button = 1);
void releaseButton(Display* display, unsigned button = 1);
// Presses the keys in order and releases them in reverse: {XK_Alt_L, XK_F4} is Alt+F4.
void pressKeys(Display* display, const std::vector<KeySym>& keys);
