// The event queue: one entry per X message that concerns our windows, followed by the
// click, control or close event its handling raised. FLTK reads and dispatches messages
// as it always does, a whole batch at a time: the program keeps the state its handlers
// need, so nothing here has to hold FLTK back. Clipboard traffic and property notices
// never count as activity.
#include "platform/fltk/clipboard.h"
#include "platform/fltk/layer.h"
#include "platform/fltk/top_window.h"

#include <FL/Fl.H>
#include <FL/x.H>

#include <deque>
#include <string>

namespace platform {

namespace {

std::deque<Event> queue;

// What the newest of our messages said of the pointer; an event it raises says the same.
struct PointerReport {
    int window = -1;
    std::optional<Point> pointer;
    bool pointerLost = false;
};
PointerReport lastReport;

Point inClientArea(int window, int x, int y)
{
    const TopWindow* target = topWindow(window);
    if (!target || x < 0 || y < 0 || x >= target->w() || y >= target->h())
        return {-1, -1};
    return {x, y};
}

// The pointer position a message carries, relative to the window it was sent to.
std::optional<Point> pointerOf(const XEvent& xevent, int window)
{
    switch (xevent.type) {
    case MotionNotify:
        return inClientArea(window, xevent.xmotion.x, xevent.xmotion.y);
    case ButtonPress:
    case ButtonRelease:
        return inClientArea(window, xevent.xbutton.x, xevent.xbutton.y);
    case EnterNotify:
    case LeaveNotify:
        return inClientArea(window, xevent.xcrossing.x, xevent.xcrossing.y);
    default:
        return std::nullopt;
    }
}

// Besides leaving (crossing into a child window of ours is no leaving: the child takes no
// pointer events), a window that moves, changes its parent or is mapped or unmapped puts
// the pointer elsewhere in it without any motion being reported.
bool pointerLost(const XEvent& xevent)
{
    switch (xevent.type) {
    case ConfigureNotify:
    case GravityNotify:
    case ReparentNotify:
    case MapNotify:
    case UnmapNotify:
        return true;
    case LeaveNotify:
        return xevent.xcrossing.detail != NotifyInferior;
    default:
        return false;
    }
}

// Property notices are the bookkeeping of FLTK, the window manager and our own
// property writes (some sixty as a window opens): FLTK still sees them, but they change
// nothing the program shows, so they are no activity.
bool isActivity(const XEvent& xevent)
{
    return xevent.type != PropertyNotify;
}

// Sees each X message just before FLTK handles it; true when the message is used up here.
bool noteMessage(const XEvent& xevent)
{
    if (handleClipboardEvent(xevent))
        return true;
    const int window = windowNumberOfXid(xevent.xany.window);
    if (window >= 0 && isActivity(xevent)) {
        lastReport = {window, pointerOf(xevent, window), pointerLost(xevent)};
        queue.push_back({ActivityEvent, window, 0, lastReport.pointer, lastReport.pointerLost});
    }
    return false;
}

Event takeOldest()
{
    if (queue.empty())
        return {};
    Event oldest = std::move(queue.front());
    queue.pop_front();
    return oldest;
}

}  // namespace

void startEventCapture()
{
    Fl::add_system_handler([](void* xevent, void*) { return noteMessage(*static_cast<XEvent*>(xevent)) ? 1 : 0; },
                           nullptr);
}

void raiseEvent(int code, int window, int control, std::string_view text)
{
    Event raised{code, window, control, std::nullopt, false, std::string(text)};
    if (lastReport.window == window) {
        raised.pointer = lastReport.pointer;
        raised.pointerLost = lastReport.pointerLost;
    }
    queue.push_back(std::move(raised));
}

void dropEventsOf(int window)
{
    std::erase_if(queue, [window](const Event& queued) { return queued.window == window; });
    if (lastReport.window == window)
        lastReport = {};
}

Event waitEvent()
{
    while (queue.empty()) {
        Fl::wait(1e20);
        closeOnUnheardEndSignal();   // without the signal pipe, the wait's return is the wake-up
    }
    return takeOldest();
}

// After each event the loop polls once more, so this runs after every lone motion: it
// draws what is due, sends what is buffered and reads the connection once, and only
// when messages came does FLTK's wait hand them out (finding them read, it skips its
// select). Timers and the signal pipe run in the wait that follows a poll of nothing.
Event pollEvent()
{
    if (queue.empty()) {
        if (Fl::damage())
            Fl::flush();
        if (XEventsQueued(fl_display, QueuedAfterFlush) > 0)
            Fl::check();
    }
    return takeOldest();
}

}  // namespace platform
