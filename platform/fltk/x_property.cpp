#include "platform/fltk/x_property.h"

#include <FL/x.H>

namespace platform {

Atom atom(const char* name)
{
    return XInternAtom(fl_display, name, False);
}

std::vector<long> readProperty32(Window window, const char* property, Atom type, long mostValues)
{
    Atom actualType = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long remaining = 0;
    unsigned char* data = nullptr;
    std::vector<long> values;
    if (XGetWindowProperty(fl_display, window, atom(property), 0, mostValues, False, type, &actualType,
                           &format, &count, &remaining, &data) == Success &&
        data && format == 32 && actualType == type) {
        const auto* longs = reinterpret_cast<const long*>(data);
        values.assign(longs, longs + count);
    }
    if (data)
        XFree(data);
    return values;
}

}  // namespace platform
