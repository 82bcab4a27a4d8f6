// The event queue: one entry per X message that concerns our windows, filled while FLTK
// dispatches; a message whose handling raised a click, control or close event yields
// that event in place of its own code. Clipboard traffic never counts as activity.
#include "platform/fltk/clipboard.h"
#include "platform/fltk/layer.h"
#include "platform/fltk/top_window.h"

#include <FL/Fl.H>
#include <FL/x.H>

#include <deque>

namespace platform {

namespace {

// A message without a toolkit event of its own reads as 100 + its X event type, which
// keeps it apart from the three named events.
constexpr int RawMessageBase = 100;

std::deque<Event> queue;
bool handlingOurMessage = false;   // the newest entry is the raw one of the message in hand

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

// Crossing into a child window of ours is no leaving: the child takes no pointer events,
// so motion over it still comes to the window.
bool pointerLeaves(const XEvent& xevent)
{
    return xevent.type == LeaveNotify && xevent.xcrossing.detail != NotifyInferior;
}

// Runs before FLTK handles each X event.
int onXEvent(void* event, void*)
{
    const XEvent& xevent = *static_cast<const XEvent*>(event);
    handlingOurMessage = false;
    if (handleClipboardEvent(xevent))
        return 1;
    const int window = windowNumberOfXid(xevent.xany.window);
    if (window >= 0) {
        queue.push_back({RawMessageBase + xevent.type, window, 0, pointerOf(xevent, window), pointerLeaves(xevent)});
        handlingOurMessage = true;
    }
    return 0;
}

void dispatch(double timeout)
{
    handlingOurMessage = false;
    Fl::wait(timeout);
    handlingOurMessage = false;
}

// Pointer motion that Xlib has read already (it comes in with the pointer query's reply)
// goes to FLTK at once, after the drawing Fl::wait would do first. Fl::wait(0.0) would also
// select and read the connection again: five system calls in each pass while the pointer moves.
bool dispatchReadMotion()
{
    if (XQLength(fl_display) == 0)
        return false;
    XEvent event;
    XPeekEvent(fl_display, &event);
    if (event.type != MotionNotify)
        return false;
    if (Fl::damage())
        Fl::flush();
    XNextEvent(fl_display, &event);
    handlingOurMessage = false;
    if (!onXEvent(&event, nullptr))
        fl_handle(event);
    handlingOurMessage = false;
    return true;
}

Event takeOldest()
{
    if (queue.empty())
        return {};
    const Event oldest = queue.front();
    queue.pop_front();
    return oldest;
}

}  // namespace

void startEventCapture()
{
    Fl::add_system_handler(onXEvent, nullptr);
}

void raiseEvent(int code, int window, int control)
{
    Event raised{code, window, control, std::nullopt, false};
    if (handlingOurMessage && queue.back().window == window) {
        raised.pointer = queue.back().pointer;
        raised.pointerLeft = queue.back().pointerLeft;
    }
    if (handlingOurMessage)
        queue.back() = raised;
    else
        queue.push_back(raised);
    handlingOurMessage = false;
}

void dropEventsOf(int window)
{
    std::erase_if(queue, [window](const Event& queued) { return queued.window == window; });
    handlingOurMessage = false;
}

Event waitEvent()
{
    while (queue.empty())
        dispatch(1e20);
    return takeOldest();
}

Event pollEvent()
{
    if (!dispatchReadMotion())
        dispatch(0.0);
    return takeOldest();
}

}  // namespace platform
