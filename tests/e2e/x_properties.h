// Reads window properties of the kinds the window manager and clients publish:
// a single WINDOW, a list of CARDINALs. Reads only; nothing is ever set here.
#pragma once

#include <X11/Xlib.h>

#include <optional>
#include <vector>

// Nothing when the property is missing or not one WINDOW.
std::optional<Window> windowProperty(Display* display, Window window, const char* property);
// Up to `count` values; empty when the property is missing or of another type.
std::vector<long> cardinalProperty(Display* display, Window window, const char* property, long count);
