// Pointer and keyboard input injected through XTest, as if a user did it.
// Each call returns once the server has taken its input in (a round trip). A click on a
// client window may then still be held in the window manager's grab, and a motion made
// meanwhile moves its release: see click_delivery.h. Nothing here waits for the program.
#pragma once

#include <X11/Xlib.h>

#include <vector>

// Moves the pointer to (x, y) on the root window.
void movePointer(Display* display, int x, int y);
// Presses and releases a mouse button (1 left, 2 middle, 3 right) where the pointer is.
void clickButton(Display* display, unsigned button = 1);
// Presses the keys in order and releases them in reverse: {XK_Alt_L, XK_F4} is Alt+F4.
void pressKeys(Display* display, const std::vector<KeySym>& keys);
