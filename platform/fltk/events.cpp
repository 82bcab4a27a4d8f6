// The event queue: one entry per X message that concerns our windows. Each fetch hands
// FLTK at most one X message, so a burst of input is handled exactly as if it had come
// slowly; a message whose handling raised a click, control or close event yields that
// event in place of its own code. Clipboard traffic and property notices never count as
// activity.
#include "platform/fltk/clipboard.h"
#include "platform/fltk/layer.h"
#include "platform/fltk/top_window.h"

#include <FL/Fl.H>
#include <FL/Fl_Window.H>
#include <FL/x.H>

#include <deque>
#include <vector>

// FLTK's own step that shows a message to every Fl::add_system_handler, noteMessage among
// them, before FLTK handles it; true when one of them used it up. Not in FLTK's headers.
int fl_send_system_handlers(void* event);

namespace platform {

namespace {

// A message without a toolkit event of its own reads as 100 + its X event type, which
// keeps it apart from the three named events.
constexpr int RawMessageBase = 100;

std::deque<Event> queue;
bool handlingOurMessage = false;   // the newest entry is the raw one of the message in hand
bool fetching = false;             // inside a fetch, which takes the messages one by one
// FLTK's wait hands out by itself every message it finds read already (its flush can read
// them). Once one of ours is queued, the rest wait here and go back to Xlib's queue when
// the wait returns, so each is still a fetch of its own.
std::vector<XEvent> heldBack;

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

// Besides leaving, a window that moves, changes its parent or is mapped or unmapped puts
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
    default:
        return pointerLeaves(xevent);
    }
}

// Property notices are the bookkeeping of FLTK, the window manager and our own
// property writes (some sixty as a window opens): FLTK still sees them, but they change
// nothing the program shows, so they are no activity.
bool isActivity(const XEvent& xevent)
{
    return xevent.type != PropertyNotify;
}

// Sees each X message before FLTK does; true when the message is used up here.
bool noteMessage(const XEvent& xevent)
{
    if (fetching && !queue.empty()) {
        heldBack.push_back(xevent);
        return true;
    }
    handlingOurMessage = false;
    if (handleClipboardEvent(xevent))
        return true;
    const int window = windowNumberOfXid(xevent.xany.window);
    if (window >= 0 && isActivity(xevent)) {
        queue.push_back({RawMessageBase + xevent.type, window, 0, pointerOf(xevent, window), pointerLost(xevent)});
        handlingOurMessage = true;
    }
    return false;
}

// FLTK saves pointer motion and leaving a window for the end of a batch of messages;
// with one message a batch they are passed on at once, so hover and drags follow each
// motion and a link under a resting pointer knows it is there.
void passPointerNotices(const XEvent& xevent)
{
    if (xevent.type == MotionNotify) {
        if (Fl_Window* window = fl_find(xevent.xmotion.window))
            Fl::handle(FL_MOVE, window);
    } else if (pointerLeaves(xevent) && fl_find(xevent.xcrossing.window)) {
        Fl::handle(FL_LEAVE, nullptr);
    }
}

// Draws what is due, as FLTK does before it waits, then hands FLTK the oldest message
// Xlib has read. False when none has been read.
bool dispatchOneMessage()
{
    if (Fl::damage())
        Fl::flush();   // drawing may read messages too; they wait their turn
    if (XQLength(fl_display) == 0)
        return false;
    XEvent xevent;
    XNextEvent(fl_display, &xevent);
    if (!fl_send_system_handlers(&xevent)) {
        fl_handle(xevent);
        passPointerNotices(xevent);
    }
    handlingOurMessage = false;
    return true;
}

// FLTK's own reading of the connection would hand it every message read so far before
// the loop could look at the first; during a fetch this only reads. Modal loops of
// FLTK's own (a message box) wait without fetching and get everything at once.
void readConnection(int, void*)
{
    XEventsQueued(fl_display, QueuedAfterReading);
    if (!fetching) {
        while (dispatchOneMessage()) {
        }
    }
}

void putBackHeldMessages()
{
    for (auto held = heldBack.rbegin(); held != heldBack.rend(); ++held)
        XPutBackEvent(fl_display, &*held);
    heldBack.clear();
}

// Hands FLTK one message after another until one concerns our windows, waiting up to
// `timeout` once when none has been read. Fl::wait starts with nothing read and undrawn;
// a batch its flush reads is held back after our first message; timers and other
// descriptors run inside it as usual. A fetch that must not wait only sends what is
// buffered and reads what has come: FLTK's wait would also look at every descriptor,
// which the wait that follows a fetch of nothing does anyway.
void fetchOurs(double timeout)
{
    bool waited = false;
    while (queue.empty()) {
        if (dispatchOneMessage())
            continue;
        if (waited)
            return;
        if (timeout > 0) {
            fetching = true;
            Fl::wait(timeout);
            fetching = false;
            closeOnUnheardEndSignal();
            putBackHeldMessages();
            // The flush inside FLTK's wait can read messages, which FLTK then hands out
            // itself: none of them is in hand any more.
            handlingOurMessage = false;
        } else {
            XEventsQueued(fl_display, QueuedAfterFlush);
        }
        waited = true;
    }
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
    const int connection = ConnectionNumber(fl_display);
    Fl::remove_fd(connection);
    Fl::add_fd(connection, readConnection);
    Fl::add_system_handler([](void* xevent, void*) { return noteMessage(*static_cast<XEvent*>(xevent)) ? 1 : 0; },
                           nullptr);
}

void raiseEvent(int code, int window, int control)
{
    Event raised{code, window, control, std::nullopt, false};
    const bool inHand = handlingOurMessage && !queue.empty();
    if (inHand && queue.back().window == window) {
        raised.pointer = queue.back().pointer;
        raised.pointerLost = queue.back().pointerLost;
    }
    if (inHand)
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
        fetchOurs(1e20);
    return takeOldest();
}

Event pollEvent()
{
    fetchOurs(0.0);
    return takeOldest();
}

}  // namespace platform
