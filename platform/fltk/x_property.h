// Atoms and window properties (32-bit atoms, windows, cardinals; UTF-8 texts) on FLTK's X
// connection, for what the window manager publishes and expects, and the requests a client
// sends it.
#pragma once

#include <X11/Xlib.h>

#include <initializer_list>
#include <string>
#include <vector>

namespace platform {

Atom atom(const char* name);
// FLTK interns each of its atoms with a round trip of its own while it opens the display,
// before any window can map. Asked for all at once beforehand (one round trip), they are
// answered from Xlib's atom cache instead. Call it just before fl_open_display().
void internToolkitAtoms(Display* display);
// The property's first `mostValues` values; empty when it is missing or of another type.
std::vector<long> readProperty32(Window window, const char* property, Atom type, long mostValues = 64);
// The property's UTF8_STRING text; empty when it is missing or of another type.
std::string readUtf8Property(Window window, const char* property);
void setAtomList(Window window, const char* property, std::initializer_list<const char*> atoms);
// A request about `window` to the window manager through the root window, such as
// _NET_ACTIVE_WINDOW or _NET_WM_STATE; up to five 32-bit values.
void askWindowManager(Window window, const char* message, std::initializer_list<long> values);

}  // namespace platform
