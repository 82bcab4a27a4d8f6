#include "window_state.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <vector>

namespace {

// The 32-bit items of a property of `type`; empty when it is missing or of another type.
std::vector<long> propertyItems(Display* display, Window window, const char* property, Atom type)
{
    Atom actualType = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long remaining = 0;
    unsigned char* data = nullptr;
    std::vector<long> items;
    if (XGetWindowProperty(display, window, XInternAtom(display, property, False), 0, 64, False, type,
                           &actualType, &format, &count, &remaining, &data) == Success &&
        actualType == type && format == 32) {
        const long* values = reinterpret_cast<const long*>(data);
        items.assign(values, values + count);
    }
    if (data)
        XFree(data);
    return items;
}

}  // namespace

bool isMinimised(Display* display, Window client)
{
    const Atom wmStateType = XInternAtom(display, "WM_STATE", False);
    const std::vector<long> wmState = propertyItems(display, client, "WM_STATE", wmStateType);
    if (!wmState.empty() && wmState.front() == IconicState)
        return true;
    const long hidden = static_cast<long>(XInternAtom(display, "_NET_WM_STATE_HIDDEN", False));
    const std::vector<long> netState = propertyItems(display, client, "_NET_WM_STATE", XA_ATOM);
    return std::find(netState.begin(), netState.end(), hidden) != netState.end();
}
