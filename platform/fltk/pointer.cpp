// Where the pointer is now, asked of the X server at the moment of the call (not taken
// from the last event), in a window's client coordinates or on the screen.
#include "platform/fltk/layer.h"
#include "platform/fltk/top_window.h"

#include <FL/x.H>

namespace platform {

namespace {

constexpr Point Outside{-1, -1};

// The pointer relative to `xid`; nothing when it is on another screen.
std::optional<Point> queryPointer(Window xid)
{
    Window root = 0;
    Window child = 0;
    int rootX = 0;
    int rootY = 0;
    int x = 0;
    int y = 0;
    unsigned int buttons = 0;
    if (!XQueryPointer(fl_display, xid, &root, &child, &rootX, &rootY, &x, &y, &buttons))
        return std::nullopt;
    return Point{x, y};
}

}  // namespace

Point pointerInClient(int window)
{
    const TopWindow* target = topWindow(window);
    if (!target || !fl_xid(target))
        return Outside;
    const std::optional<Point> pointer = queryPointer(fl_xid(target));
    if (!pointer || pointer->x < 0 || pointer->y < 0 || pointer->x >= target->w() || pointer->y >= target->h())
        return Outside;
    return *pointer;
}

Point pointerOnScreen()
{
    if (!fl_display)
        return Outside;
    return queryPointer(RootWindow(fl_display, fl_screen)).value_or(Outside);
}

}  // namespace platform
