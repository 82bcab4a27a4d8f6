#include "platform/fltk/x_property.h"

#include <FL/x.H>
#include <X11/Xatom.h>

#include <algorithm>
#include <iterator>

namespace platform {

Atom atom(const char* name)
{
    // False makes the server create a name it does not know yet, so a property can be written
    // before any other client has used its name.
    return XInternAtom(fl_display, name, False);
}

void internToolkitAtoms(Display* display)
{
    // The names FLTK 1.3 asks for as it opens the display, and those this layer asks for
    // before the first drawing. A name left out costs its own round trip later, no more.
    static const char* const names[] = {
        "WM_DELETE_WINDOW", "WM_PROTOCOLS", "_MOTIF_WM_HINTS", "TARGETS", "CLIPBOARD", "TIMESTAMP",
        "PRIMARY_TIMESTAMP", "CLIPBOARD_TIMESTAMP", "XdndAware", "XdndSelection", "XdndEnter", "XdndTypeList",
        "XdndPosition", "XdndLeave", "XdndDrop", "XdndStatus", "XdndActionCopy", "XdndFinished", "text/uri-list",
        "text/plain;charset=UTF-8", "text/plain;charset=utf-8", "text/plain", "TEXT", "COMPOUND_TEXT",
        "UTF8_STRING", "palette/bmp", "palette/png", "INCR", "_NET_WM_PID", "_NET_WM_NAME", "_NET_WM_ICON_NAME",
        "_NET_SUPPORTING_WM_CHECK", "_NET_WM_STATE", "_NET_WM_STATE_FULLSCREEN", "_NET_WM_FULLSCREEN_MONITORS",
        "_NET_WORKAREA", "_NET_WM_ICON", "_NET_ACTIVE_WINDOW", "_NET_WM_STATE_MAXIMIZED_VERT",
        "_NET_WM_STATE_MAXIMIZED_HORZ",
    };
    constexpr int count = static_cast<int>(std::size(names));
    Atom atoms[count];
    XInternAtoms(display, const_cast<char**>(names), count, False, atoms);
}

std::vector<long> readProperty32(Window window, const char* property, Atom type, long mostValues)
{
    Atom actualType = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long remaining = 0;
    unsigned char* data = nullptr;
    std::vector<long> values;
    // Success is also returned for a missing property or one of another type, hence the further
    // checks.
    if (XGetWindowProperty(fl_display, window, atom(property), 0, mostValues, False, type, &actualType,
                           &format, &count, &remaining, &data) == Success &&
        data && format == 32 && actualType == type) {
        // Xlib gives each 32-bit item as a long, so where a long has 8 bytes, two values fill 16
        // bytes here.
        const auto* longs = reinterpret_cast<const long*>(data);
        values.assign(longs, longs + count);
    }
    if (data)
        XFree(data);
    return values;
}

std::string readUtf8Property(Window window, const char* property)
{
    // The length is asked in 32-bit units, 256 * 4 = 1024 bytes, while count comes back in bytes
    // for format 8.
    constexpr long MostLongs = 256;   // 1 KB: names and titles
    Atom actualType = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long remaining = 0;
    unsigned char* data = nullptr;
    std::string text;
    const Atom utf8 = atom("UTF8_STRING");
    if (XGetWindowProperty(fl_display, window, atom(property), 0, MostLongs, False, utf8, &actualType, &format,
                           &count, &remaining, &data) == Success &&
        data && format == 8 && actualType == utf8)
        text.assign(reinterpret_cast<const char*>(data), count);
    if (data)
        XFree(data);
    return text;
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
    // Values past the fifth are dropped and unused slots stay zero: {1, time} leaves data.l[2] to
    // data.l[4] at 0.
    std::copy_n(values.begin(), std::min<std::size_t>(values.size(), 5), request.xclient.data.l);
    // The manager is the client that selected SubstructureRedirectMask on the root, so this mask
    // gets the event to it.
    XSendEvent(fl_display, RootWindow(fl_display, fl_screen), False, SubstructureRedirectMask | SubstructureNotifyMask,
               &request);
}

}  // namespace platform
