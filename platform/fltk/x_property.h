// Atoms and 32-bit window properties (atoms, windows, cardinals) on FLTK's X connection,
// for what the window manager publishes and expects. Reads and names only.
#pragma once

#include <X11/Xlib.h>

#include <vector>

namespace platform {

Atom atom(const char* name);
// The property's first `mostValues` values; empty when it is missing or of another type.
std::vector<long> readProperty32(Window window, const char* property, Atom type, long mostValues = 64);

}  // namespace platform
