#include "x_properties.h"

#include <X11/Xatom.h>

namespace {

// Values of a 32-bit property of `type`; Xlib hands them over as longs.
std::vector<long> longValues(Display* display, Window window, const char* property, Atom type, long count)
{
    Atom actualType = None;
    int format = 0;
    unsigned long items = 0;
    unsigned long remaining = 0;
    unsigned char* data = nullptr;
    std::vector<long> values;
    if (XGetWindowProperty(display, window, XInternAtom(display, property, False), 0, count, False, type,
                           &actualType, &format, &items, &remaining, &data) == Success &&
        actualType == type && format == 32) {
        const long* longs = reinterpret_cast<long*>(data);
        values.assign(longs, longs + items);
    }
    if (data)
        XFree(data);
    return values;
}

}  // namespace

std::optional<Window> windowProperty(Display* display, Window window, const char* property)
{
    const std::vector<long> values = longValues(display, window, property, XA_WINDOW, 1);
    if (values.size() != 1)
        return std::nullopt;
    return static_cast<Window>(values[0]);
}

std::vector<long> cardinalProperty(Display* display, Window window, const char* property, long count)
{
    return longValues(display, window, property, XA_CARDINAL, count);
}

std::vector<std::string> atomListProperty(Display* display, Window window, const char* property, long count)
{
    std::vector<std::string> names;
    for (const long atom : longValues(display, window, property, XA_ATOM, count)) {
        char* name = XGetAtomName(display, static_cast<Atom>(atom));
        names.emplace_back(name ? name : "");
        if (name)
            XFree(name);
    }
    return names;
}

std::vector<long> typedProperty(Display* display, Window window, const char* property, const char* type,
                                long count)
{
    return longValues(display, window, property, XInternAtom(display, type, False), count);
}
