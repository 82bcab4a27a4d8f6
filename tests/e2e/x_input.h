// Pointer and keyboard input injected through XTest, as if a user did it.
// Each call returns once the server has taken its input in, not only once it is sent; a
// click, once the window manager has let it through as well. Nothing here waits for the
// program's reaction.
#pragma once

#include <X11/Xlib.h>

#include <vector>

// Moves the pointer to (x, y) on the root window.
void movePointer(Display* display, int x, int y);
// Presses and releases a mouse button (1 left, 2 middle, 3 right) where the pointer is.
// The window manager takes a click on a client window in a grab of its own, with the pointer
// frozen, until it has focused and raised the client; a motion sent meanwhile moves the
// release to where the motion went. So this returns once no client holds the pointer
// grabbed; false if one still does after a few seconds.
bool clickButton(Display* display, unsigned button = 1);
// Presses the keys in order and releases them in reverse: {XK_Alt_L, XK_F4} is Alt+F4.
void pressKeys(Display* display, const std::vector<KeySym>& keys);
