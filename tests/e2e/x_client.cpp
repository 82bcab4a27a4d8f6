/*
 * Holds one X connection and one invisible window, and waits for events without blocking past a
 * deadline. nextEvent takes events off the queue one at a time, relying on awaitEvent to make sure
 * that XNextEvent has one to return. Only the constructor and destructor allow for a failed
 * connection, so connected() must be checked before anything else is used.
 */
#include "x_client.h"

#include <poll.h>

XClient::XClient(const std::string& displayName, long windowEvents) : display_(XOpenDisplay(displayName.c_str()))
{
    if (!display_)
        return;
    XSetWindowAttributes attributes{};
    attributes.event_mask = windowEvents;
    window_ = XCreateWindow(display_, root(), 0, 0, 1, 1, 0, CopyFromParent, InputOnly, CopyFromParent, CWEventMask,
                            &attributes);
}

XClient::~XClient()
{
    if (display_)
        XCloseDisplay(display_);
}

Atom XClient::atom(const std::string& name) const
{
    return XInternAtom(display_, name.c_str(), False);
}

std::string XClient::atomName(Atom atom) const
{
    if (atom == None)
        return "None";
    char* name = XGetAtomName(display_, atom);
    std::string result = name ? name : "";
    if (name)
        XFree(name);
    return result;
}

bool XClient::awaitEvent(Clock::time_point deadline) const
{
    // XPending comes before poll because events Xlib has already read no longer make the socket
    // readable; it also flushes requests still buffered.
    while (!XPending(display_)) {
        // Rounded up, so 0.4 ms left waits 1 ms rather than counting as expired.
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (left <= 0)
            return false;
        pollfd connection{ConnectionNumber(display_), POLLIN, 0};
        poll(&connection, 1, static_cast<int>(left));
    }
    return true;
}

bool XClient::nextEvent(XEvent& event, const std::function<bool(const XEvent&)>& wanted, Clock::time_point deadline,
                        const std::function<void(const XEvent&)>& passing) const
{
    while (awaitEvent(deadline)) {
        XNextEvent(display_, &event);
        if (wanted(event))
            return true;
        if (passing)
            passing(event);
    }
    return false;
}

void XClient::destroyWindow()
{
    XDestroyWindow(display_, window_);
    // Nothing here waits for a reply, so the flush is what gets the request sent now.
    XFlush(display_);
    window_ = None;
}
