#include "window_manager.h"

#include "x_properties.h"
#include "x_session.h"

bool waitForWindowManager(Display* display, std::chrono::milliseconds timeout)
{
    // Asks for the frame extents of a window that is never shown: the answer is a property
    // set on it, and asking has no other effect.
    const Window probe = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 1, 1, 0, 0, 0);
    XEvent request{};
    request.xclient.type = ClientMessage;
    request.xclient.window = probe;
    request.xclient.message_type = XInternAtom(display, "_NET_REQUEST_FRAME_EXTENTS", False);
    request.xclient.format = 32;
    XSendEvent(display, DefaultRootWindow(display), False, SubstructureRedirectMask | SubstructureNotifyMask,
               &request);
    XSync(display, False);
    const bool answered =
        waitUntil([&] { return !cardinalProperty(display, probe, "_NET_FRAME_EXTENTS", 4).empty(); }, timeout);
    XDestroyWindow(display, probe);
    XSync(display, False);
    return answered;
}
