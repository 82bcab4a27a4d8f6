// Reads window properties, the one reader the tests and benchmarks use: whole and of any
// type (a selection's reply, deleted as it is read), or the kinds the window manager and
// clients publish: a text, a single WINDOW, a list of CARDINALs, a list of ATOMs, 32-bit
// values of a type named by an atom; and which properties a window has. Reads only;
// nothing is ever set here.
#pragma once

#include <X11/Xlib.h>

#include <optional>
#include <string>
#include <vector>

// A property as it came: 8-bit data as bytes, 32-bit data as longs (as Xlib hands them over).
struct PropertyValue {
    Atom type = None;   // None when the window has no such property
    int format = 0;
    std::string bytes;
    std::vector<long> items;
};
// The whole property, whatever its type; `remove` deletes it in the same request, as a
// selection requestor does with each reply and INCR chunk.
PropertyValue readProperty(Display* display, Window window, Atom property, bool remove = false);

// The names of all the window's properties, as atoms; empty when the window is gone.
std::vector<Atom> propertiesOf(Display* display, Window window);

// An 8-bit property of the type named `type`, such as _NET_WM_NAME as UTF8_STRING; empty
// when the property is missing or of another type.
std::string textProperty(Display* display, Window window, const char* property, const char* type);
// Nothing when the property is missing or not one WINDOW.
std::optional<Window> windowProperty(Display* display, Window window, const char* property);
// Up to `count` values; empty when the property is missing or of another type.
std::vector<long> cardinalProperty(Display* display, Window window, const char* property, long count);
// The atoms' names, up to `count`; empty when the property is missing or of another type.
std::vector<std::string> atomListProperty(Display* display, Window window, const char* property, long count);
// Up to `count` 32-bit values of a property whose type is the atom named `type`, such as
// _MOTIF_WM_HINTS; empty when the property is missing or of another type.
std::vector<long> typedProperty(Display* display, Window window, const char* property, const char* type,
                                long count);
