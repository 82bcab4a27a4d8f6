#include "platform/fltk/x_property.h"

#include <FL/x.H>
#include <X11/Xatom.h>

#include <algorithm>

namespace platform {

Atom atom(const char* name)
{
    return XInternAtom(fl_display, name, False);
}

std::vector<long> readProperty32(Window window, const char* property, Atom type)
{
    constexpr long MostValues = 64;
    Atom actualType = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long remaining = 0;
    unsigned char* data = nullptr;
    std::vector<long> values;
    if (XGetWindowProperty(fl_display, window, atom(property), 0, MostValues, False, type, &actualType,
                           &format, &count, &remaining, &data) == Success &&
        data && format == 32 && actualType == type) {
        const auto* longs = reinterpret_cast<const long*>(data);
        values.assign(longs, longs + count);
    }
    if (data)
        XFree(data);
    return values;
}

void setAtomList(Window window, const char* property, std::initializer_list<const char*> atoms)
{
    std::vector<Atom> values;
    for (const char* name : atoms)
        values.push_back(atom(name));
    XChangeProperty(fl_display, window, atom(property), XA_ATOM, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(values.data()), static_cast<int>(values.size()));
}

void askWindowManager(Window window, const char* message, std::initializer_list<long> values)
{
    XEvent request{};
    request.xclient.type = ClientMessage;
    request.xclient.window = window;
    request.xclient.message_type = atom(message);
    request.xclient.format = 32;
    std::copy_n(values.begin(), std::min<std::size_t>(values.size(), 5), request.xclient.data.l);
    XSendEvent(fl_display, RootWindow(fl_display, fl_screen), False, SubstructureRedirectMask | SubstructureNotifyMask,
               &request);
}

}  // namespace platform
