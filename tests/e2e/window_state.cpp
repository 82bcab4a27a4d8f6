#include "window_state.h"

#include "x_properties.h"

#include <X11/Xutil.h>

#include <algorithm>
#include <string>
#include <vector>

bool isMinimised(Display* display, Window client)
{
    const std::vector<long> wmState = typedProperty(display, client, "WM_STATE", "WM_STATE", 2);
    if (!wmState.empty() && wmState.front() == IconicState)
        return true;
    const std::vector<std::string> netState = atomListProperty(display, client, "_NET_WM_STATE", 64);
    return std::ranges::find(netState, "_NET_WM_STATE_HIDDEN") != netState.end();
}

void requestMinimise(Display* display, Window client)
{
    XIconifyWindow(display, client, DefaultScreen(display));
    XSync(display, False);
}

void requestRestore(Display* display, Window client)
{
    XEvent message{};
    message.xclient.type = ClientMessage;
    message.xclient.window = client;
    message.xclient.message_type = XInternAtom(display, "_NET_ACTIVE_WINDOW", False);
    message.xclient.format = 32;
    message.xclient.data.l[0] = 2;   // source: a pager or task bar, on behalf of the user
    message.xclient.data.l[1] = CurrentTime;
    XSendEvent(display, DefaultRootWindow(display), False, SubstructureRedirectMask | SubstructureNotifyMask,
               &message);
    XSync(display, False);
}
