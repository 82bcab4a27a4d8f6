#include "platform/fltk/screen_placement.h"

#include "platform/fltk/x_property.h"
#include "platform/x11/x_errors.h"

#include <FL/Fl.H>
#include <FL/x.H>
#include <X11/Xatom.h>

#include <map>
#include <optional>
#include <vector>

namespace platform {

namespace {

// What the window manager adds around a client area: title bar, borders, handles.
struct FrameMargins {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
};

// The frame of our window framed last: a manager frames our windows alike, so the next one is
// reckoned with it before it maps. Nothing is known before the first window is framed.
FrameMargins lastFrame;

// No manager's frame adds more than this beyond the client's right and bottom edges (a frame
// starts at the asked corner), so a window with this much room left needs no measuring.
constexpr int FrameAllowance = 64;

// A window to measure once framed: the work area it must stay in and, once a move was asked
// for, where its frame should go and the first request the answer to that move may follow.
struct FrameCheck {
    ScreenArea workArea;
    std::optional<ScreenArea> wanted;
    unsigned long movedAtRequest = 0;
    bool triedAgain = false;
};
std::map<Window, FrameCheck> framesToCheck;
bool watchingFrames = false;

// The work area of the monitor that holds the point: _NET_WORKAREA (the first desktop's, as
// managers publish the same for all) spans every monitor, so it is cut down to the monitor's
// bounds. FLTK's own work area would drop it wherever there are several monitors.
ScreenArea workAreaAround(int x, int y)
{
    ScreenArea monitor;
    Fl::screen_xywh(monitor.x, monitor.y, monitor.width, monitor.height, x, y);
    const std::vector<long> work = readProperty32(RootWindow(fl_display, fl_screen), "_NET_WORKAREA", XA_CARDINAL, 4);
    if (work.size() < 4)
        return monitor;
    return overlapOr(monitor, {static_cast<int>(work[0]), static_cast<int>(work[1]), static_cast<int>(work[2]),
                               static_cast<int>(work[3])});
}

// The window's outermost ancestor below the root, which is its frame when a manager framed
// it, and the window itself otherwise, in root coordinates.
std::optional<ScreenArea> frameOf(Window xid)
{
    const ExpectedXErrors closedMeanwhile(fl_display, errorCodeIn({BadWindow, BadDrawable}));
    Window outermost = xid;
    for (;;) {
        Window root = None;
        Window parent = None;
        Window* children = nullptr;
        unsigned count = 0;
        if (!XQueryTree(fl_display, outermost, &root, &parent, &children, &count))
            return std::nullopt;
        if (children)
            XFree(children);
        if (parent == root || parent == None)
            break;
        outermost = parent;
    }
    Window root = None;
    int x = 0;
    int y = 0;
    unsigned width = 0;
    unsigned height = 0;
    unsigned border = 0;
    unsigned depth = 0;
    if (!XGetGeometry(fl_display, outermost, &root, &x, &y, &width, &height, &border, &depth))
        return std::nullopt;
    return ScreenArea{x, y, static_cast<int>(width + 2 * border), static_cast<int>(height + 2 * border)};
}

// The client area's place on the root window.
std::optional<ScreenArea> clientOf(Window xid)
{
    const ExpectedXErrors closedMeanwhile(fl_display, errorCodeIn({BadWindow, BadDrawable}));
    XWindowAttributes attributes{};
    Window child = None;
    int x = 0;
    int y = 0;
    if (!XGetWindowAttributes(fl_display, xid, &attributes) ||
        !XTranslateCoordinates(fl_display, xid, attributes.root, 0, 0, &x, &y, &child))
        return std::nullopt;
    return ScreenArea{x, y, attributes.width, attributes.height};
}

void requestFrameCorner(Window xid, FrameCheck& check, int x, int y)
{
    check.movedAtRequest = NextRequest(fl_display);
    XMoveWindow(fl_display, xid, x, y);
}

// Measures the frame at its map, and after each move we asked for. A move names the frame's
// corner (the window's gravity is north-west), but twm reads it as the client's and puts the
// title bar above it: where the frame did not land as asked, the request is shifted once by the
// difference.
void checkFrame(Window xid, FrameCheck& check)
{
    const std::optional<ScreenArea> frame = frameOf(xid);
    const std::optional<ScreenArea> client = clientOf(xid);
    if (!frame || !client) {
        framesToCheck.erase(xid);
        return;
    }
    lastFrame = {client->x - frame->x, client->y - frame->y, frame->x + frame->width - client->x - client->width,
                 frame->y + frame->height - client->y - client->height};
    if (!check.wanted) {
        const ScreenArea fitted = fittedInto(*frame, check.workArea);
        if (fitted == *frame) {
            framesToCheck.erase(xid);
            return;
        }
        check.wanted = fitted;
        requestFrameCorner(xid, check, fitted.x, fitted.y);
    } else if (frame->x == check.wanted->x && frame->y == check.wanted->y) {
        framesToCheck.erase(xid);
    } else if (!check.triedAgain) {
        check.triedAgain = true;
        requestFrameCorner(xid, check, 2 * check.wanted->x - frame->x, 2 * check.wanted->y - frame->y);
    } else {
        framesToCheck.erase(xid);
    }
}

// A manager frames a window before it maps it, so at its MapNotify the frame stands; after a
// move, the manager's ConfigureNotify says the frame has moved. Events from before our move
// request are passed over by their serial.
int checkFramesOnEvents(void* event, void*)
{
    const XEvent& xevent = *static_cast<const XEvent*>(event);
    const bool mapped = xevent.type == MapNotify;
    if (!mapped && xevent.type != ConfigureNotify)
        return 0;
    const auto waiting = framesToCheck.find(xevent.xany.window);
    if (waiting == framesToCheck.end())
        return 0;
    FrameCheck& check = waiting->second;
    const bool answersMove = check.wanted && !mapped && xevent.xany.serial >= check.movedAtRequest;
    if ((mapped && !check.wanted) || answersMove)
        checkFrame(xevent.xany.window, check);
    return 0;
}

}  // namespace

ScreenArea placeOnScreen(int outerX, int outerY, int clientWidth, int clientHeight)
{
    const ScreenArea asked{outerX, outerY, clientWidth + lastFrame.left + lastFrame.right,
                           clientHeight + lastFrame.top + lastFrame.bottom};
    const ScreenArea workArea = workAreaAround(outerX + asked.width / 2, outerY + asked.height / 2);
    return fittedInto(asked, workArea);
}

void keepFrameOnScreen(Window xid, ScreenArea placed)
{
    framesToCheck.erase(xid);   // a number a closed window of ours had before
    const ScreenArea workArea = workAreaAround(placed.x + placed.width / 2, placed.y + placed.height / 2);
    const ScreenArea withAllowance{placed.x, placed.y, placed.width + FrameAllowance, placed.height + FrameAllowance};
    if (fittedInto(withAllowance, workArea) == withAllowance)
        return;
    if (!watchingFrames)
        Fl::add_system_handler(checkFramesOnEvents, nullptr);
    watchingFrames = true;
    framesToCheck[xid].workArea = workArea;
}

}  // namespace platform
