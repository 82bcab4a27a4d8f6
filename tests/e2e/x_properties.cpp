/*
 * Copies window properties out of Xlib's buffers into standard containers, so callers have nothing
 * to free. The readers that take a property name intern it and go through readProperty; those for
 * 32-bit values share longValues, which checks type and format and trims the list. A missing
 * property, a wrong type and a failed request all come back as an empty result, so callers cannot
 * tell them apart. No state is kept between calls.
 */
#include "x_properties.h"

#include <X11/Xatom.h>

#include <algorithm>

namespace {

constexpr long WholeProperty = 0x1FFFFFFF;   // in 32-bit units: more than any property holds

// Up to `count` values of a 32-bit property of `type`.
std::vector<long> longValues(Display* display, Window window, const char* property, Atom type, long count)
{
    const PropertyValue value = readProperty(display, window, XInternAtom(display, property, False));
    // A missing property has type None and format 0, so it is turned away here too.
    if (value.type != type || value.format != 32)
        return {};
    // The limit applies after the whole property is read: with four items and a count of 1, only
    // the first is kept.
    const auto kept = std::min(value.items.size(), static_cast<std::size_t>(count));
    return {value.items.begin(), value.items.begin() + static_cast<std::ptrdiff_t>(kept)};
}

}  // namespace

PropertyValue readProperty(Display* display, Window window, Atom property, bool remove)
{
    PropertyValue value;
    unsigned long count = 0;
    unsigned long remaining = 0;
    unsigned char* data = nullptr;
    // The server deletes a property only when the read reaches its end, so `remove` relies on the
    // length being WholeProperty.
    if (XGetWindowProperty(display, window, property, 0, WholeProperty, remove ? True : False, AnyPropertyType,
                           &value.type, &value.format, &count, &remaining, &data) != Success)
        return {};
    if (value.format == 8)
        value.bytes.assign(reinterpret_cast<const char*>(data), count);
    // Xlib stores each 32-bit item in a long, even where long is 64 bits, so the buffer must be
    // walked as longs.
    if (value.format == 32)
        value.items.assign(reinterpret_cast<const long*>(data), reinterpret_cast<const long*>(data) + count);
    if (data)
        XFree(data);
    return value;
}

std::vector<Atom> propertiesOf(Display* display, Window window)
{
    int count = 0;
    Atom* names = XListProperties(display, window, &count);
    std::vector<Atom> atoms(names, names + (names != nullptr ? count : 0));
    if (names)
        XFree(names);
    return atoms;
}

std::string textProperty(Display* display, Window window, const char* property, const char* type)
{
    const PropertyValue value = readProperty(display, window, XInternAtom(display, property, False));
    if (value.type != XInternAtom(display, type, False) || value.format != 8)
        return {};
    return value.bytes;
}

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
        // An atom without a name still adds an empty string, keeping positions in step with the
        // property.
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
