/*
 * Each request goes out as a 32-bit client message sent to the root window, where a window manager
 * listens for them. The request functions only pick a message name and its values, and
 * askWindowManager builds and sends the event. They return once the server has the message, not
 * once the manager has acted on it, so a check of the outcome belongs inside settlesInto or after
 * windowManagerCaughtUp.
 */
#include "window_manager_requests.h"

#include "x_properties.h"
#include "x_session.h"

#include <X11/Xutil.h>

namespace {

constexpr long AddState = 1;
constexpr long AskedByAPager = 2;

}  // namespace

void askWindowManager(Display* display, Window client, const char* message, std::initializer_list<long> values)
{
    // Zeroed first, so the slots of data.l that `values` does not fill go out as 0.
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = client;
    event.xclient.message_type = XInternAtom(display, message, False);
    event.xclient.format = 32;
    int index = 0;
    for (long value : values)
        event.xclient.data.l[index++] = value;
    // These masks deliver the event to whoever selected substructure events on the root, which a
    // window manager does to manage windows.
    XSendEvent(display, DefaultRootWindow(display), False, SubstructureRedirectMask | SubstructureNotifyMask,
               &event);
    XSync(display, False);
}

void requestMaximiseAsPager(Display* display, Window client)
{
    askWindowManager(display, client, "_NET_WM_STATE",
                     {AddState, static_cast<long>(XInternAtom(display, "_NET_WM_STATE_MAXIMIZED_VERT", False)),
                      static_cast<long>(XInternAtom(display, "_NET_WM_STATE_MAXIMIZED_HORZ", False)), AskedByAPager});
}

void requestFullScreenAsPager(Display* display, Window client)
{
    // The message has room for two states. The 0 says there is no second one and keeps
    // AskedByAPager in the fourth slot.
    askWindowManager(display, client, "_NET_WM_STATE",
                     {AddState, static_cast<long>(XInternAtom(display, "_NET_WM_STATE_FULLSCREEN", False)), 0,
                      AskedByAPager});
}

void requestMinimise(Display* display, Window client)
{
    askWindowManager(display, client, "WM_CHANGE_STATE", {IconicState});
}

void requestRestore(Display* display, Window client)
{
    // This message carries the sender's kind in its first slot, not in the fourth as _NET_WM_STATE
    // does.
    constexpr long FromAPager = 2;
    askWindowManager(display, client, "_NET_ACTIVE_WINDOW", {FromAPager, CurrentTime});
}

bool windowManagerCaughtUp(Display* display, std::chrono::milliseconds timeout)
{
    const Window probe = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 1, 1, 0, 0, 0);
    askWindowManager(display, probe, "_NET_REQUEST_FRAME_EXTENTS", {});
    const bool answered =
        waitUntil([&] { return !cardinalProperty(display, probe, "_NET_FRAME_EXTENTS", 4).empty(); }, timeout);
    XDestroyWindow(display, probe);
    XSync(display, False);
    return answered;
}

bool settlesInto(Display* display, const std::function<bool()>& holds, std::chrono::milliseconds timeout)
{
    // Each round can use `timeout` twice, once per wait, so the default of 5 s allows about 20 s
    // in all.
    for (int round = 0; round < 2; ++round) {
        if (!windowManagerCaughtUp(display, timeout) || !waitUntil(holds, timeout))
            return false;
    }
    return true;
}
