// Reads window properties of the kinds the window manager and clients publish:
// a single WINDOW, a list of CARDINALs, a list of ATOMs, 32-bit values of a type named by an
// atom. Reads only; nothing is ever set here.
#pragma once

#include <X11/Xlib.h>

#include <optional>
#include <string>
#include <vector>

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
