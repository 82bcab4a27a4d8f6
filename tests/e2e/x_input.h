// Pointer and keyboard input injected through XTest, as if a user did it.
// Each call returns once the server has taken its input in (a round trip, not only a flush):
// Xvfb gives a button release that arrives together with a following motion the motion's
// place. Nothing here waits for the program's reaction.
#pragma once

#include <X11/Xlib.h>

#include <vector>

// Moves the pointer to (x, y) on the root window.
void movePointer(Display* display, int x, int y);
// Presses and releases a mouse button (1 left, 2 middle, 3 right) where the pointer is.
void clickButton(Display* display, unsigned button = 1);
// Presses the keys in order and releases them in reverse: {XK_Alt_L, XK_F4} is Alt+F4.
void pressKeys(Display* display, const std::vector<KeySym>& keys);
