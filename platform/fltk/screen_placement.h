// Keeps a new top-level window's frame inside the work area of the monitor it opens on.
// Before the window maps, its frame is reckoned from the client size and the frame the window
// manager gave our last framed window; once it is framed, the real frame is measured and the
// window moved again only if it still sticks out. Where it fits as asked, it is not touched.
#pragma once

#include "platform/fltk/screen_fit.h"

#include <X11/Xlib.h>

namespace platform {

// The frame's top-left corner for a window asked at (outerX, outerY) with this client size.
ScreenArea placeOnScreen(int outerX, int outerY, int clientWidth, int clientHeight);

// Once `xid` (placed by placeOnScreen with `placed`) is framed and mapped: moves it the least
// distance that keeps the real frame inside the same work area.
void keepFrameOnScreen(Window xid, ScreenArea placed);

}  // namespace platform
