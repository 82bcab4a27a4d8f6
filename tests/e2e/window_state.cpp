/*
 * Answers come from the window's current properties at the moment of the call, without waiting, so
 * a check made right after a request needs a wait around it.
 */
#include "window_state.h"

#include "x_properties.h"

#include <X11/Xutil.h>

#include <algorithm>
#include <string>
#include <vector>

bool isMinimised(Display* display, Window client)
{
    // The first value is the state and the second the icon window; a missing property gives an
    // empty list.
    const std::vector<long> wmState = typedProperty(display, client, "WM_STATE", "WM_STATE", 2);
    if (!wmState.empty() && wmState.front() == IconicState)
        return true;
    const std::vector<std::string> netState = atomListProperty(display, client, "_NET_WM_STATE", 64);
    return std::ranges::find(netState, "_NET_WM_STATE_HIDDEN") != netState.end();
}

bool isEnlarged(Display* display, Window client)
{
    const std::vector<std::string> netState = atomListProperty(display, client, "_NET_WM_STATE", 64);
    // One maximised direction is enough.
    return std::ranges::any_of(netState, [](const std::string& state) {
        return state == "_NET_WM_STATE_MAXIMIZED_VERT" || state == "_NET_WM_STATE_MAXIMIZED_HORZ" ||
               state == "_NET_WM_STATE_FULLSCREEN";
    });
}
