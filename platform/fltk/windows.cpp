// Top-level windows: their numbers, placement by the outer frame, decorations, activation.
#include "platform/fltk/layer.h"
#include "platform/fltk/top_window.h"

#include <FL/Fl.H>
#include <FL/x.H>

#include <map>
#include <memory>

namespace platform {

namespace {

std::map<int, std::unique_ptr<TopWindow>> openWindows;

Atom atom(const char* name)
{
    return XInternAtom(fl_display, name, False);
}

// The application icon goes on every window through here; the executable carries no
// icon pixels yet, so the window manager shows its default icon.
void setWindowIcons(Fl_Window&)
{
}

// _MOTIF_WM_HINTS as the window managers read it: five 32-bit fields.
enum MotifHint : unsigned long {
    HintFunctions = 1,
    HintDecorations = 2,
    FunctionMove = 4,
    FunctionMinimize = 8,
    FunctionMaximize = 16,
    FunctionClose = 32,
    DecorationBorder = 2,
    DecorationTitle = 8,
    DecorationMenu = 16,
    DecorationMinimize = 32,
    DecorationMaximize = 64,
};

// No resize function and no resize handles: the border cannot be dragged, while the
// maximise button still works (the size hints leave the maximum open for it).
void setDecorations(Window xid, bool hasMinimizeMaximize)
{
    unsigned long functions = FunctionMove | FunctionClose;
    unsigned long decorations = DecorationBorder | DecorationTitle | DecorationMenu;
    if (hasMinimizeMaximize) {
        functions |= FunctionMinimize | FunctionMaximize;
        decorations |= DecorationMinimize | DecorationMaximize;
    }
    const long hints[5] = {HintFunctions | HintDecorations, static_cast<long>(functions),
                           static_cast<long>(decorations), 0, 0};
    const Atom motifHints = atom("_MOTIF_WM_HINTS");
    XChangeProperty(fl_display, xid, motifHints, motifHints, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(hints), 5);
}

// North-west gravity makes the window manager put the frame's corner, not the client's,
// at the requested position.
void placeOuterFrame(Window xid, int outerX, int outerY)
{
    XSizeHints* hints = XAllocSizeHints();
    long supplied = 0;
    XGetWMNormalHints(fl_display, xid, hints, &supplied);
    hints->flags |= USPosition | PWinGravity;
    hints->x = outerX;
    hints->y = outerY;
    hints->win_gravity = NorthWestGravity;
    XSetWMNormalHints(fl_display, xid, hints);
    XFree(hints);
}

// Shows the window with our placement and decorations already in place when the window
// manager first looks at it: it cannot read the window before the server is released.
void showPlaced(TopWindow& window, const WindowSpec& spec)
{
    XGrabServer(fl_display);
    window.show();
    placeOuterFrame(fl_xid(&window), spec.outerX, spec.outerY);
    setDecorations(fl_xid(&window), spec.hasMinimizeMaximize);
    XUngrabServer(fl_display);
    XFlush(fl_display);
}

bool windowManagerRuns()
{
    Atom type = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long remaining = 0;
    unsigned char* data = nullptr;
    const int status = XGetWindowProperty(fl_display, RootWindow(fl_display, fl_screen),
                                          atom("_NET_SUPPORTING_WM_CHECK"), 0, 1, False, XA_WINDOW,
                                          &type, &format, &count, &remaining, &data);
    if (data)
        XFree(data);
    return status == Success && count == 1;
}

void requestActivation(Window xid)
{
    if (windowManagerRuns()) {
        XEvent message{};
        message.xclient.type = ClientMessage;
        message.xclient.window = xid;
        message.xclient.message_type = atom("_NET_ACTIVE_WINDOW");
        message.xclient.format = 32;
        message.xclient.data.l[0] = 1;   // asked by the application itself
        message.xclient.data.l[1] = static_cast<long>(fl_event_time);
        XSendEvent(fl_display, RootWindow(fl_display, fl_screen), False,
                   SubstructureRedirectMask | SubstructureNotifyMask, &message);
    } else {
        XRaiseWindow(fl_display, xid);
        XSetInputFocus(fl_display, xid, RevertToParent, CurrentTime);
    }
    XFlush(fl_display);
}

}  // namespace

TopWindow* topWindow(int window)
{
    const auto found = openWindows.find(window);
    return found == openWindows.end() ? nullptr : found->second.get();
}

int windowNumberOfXid(Window xid)
{
    for (const auto& [number, window] : openWindows) {
        if (fl_xid(window.get()) == xid)
            return number;
    }
    return -1;
}

bool openWindow(int window, const WindowSpec& spec)
{
    if (!fl_display || topWindow(window) || spec.clientWidth <= 0 || spec.clientHeight <= 0)
        return false;
    auto created = std::make_unique<TopWindow>(window, spec);
    created->xclass("quorvel");
    created->position(spec.outerX, spec.outerY);
    created->size_range(spec.clientWidth, spec.clientHeight);
    created->default_cursor(FL_CURSOR_ARROW);
    setWindowIcons(*created);
    showPlaced(*created, spec);
    if (!fl_xid(created.get()))
        return false;
    requestActivation(fl_xid(created.get()));
    openWindows[window] = std::move(created);
    return true;
}

void closeWindow(int window)
{
    const auto found = openWindows.find(window);
    if (found == openWindows.end())
        return;
    closeAcceleratedScreenOf(window);
    forgetPaintOf(window);
    forgetControlsOf(window);
    found->second->hide();
    openWindows.erase(found);
    dropEventsOf(window);
}

void closeAllWindows()
{
    while (!openWindows.empty())
        closeWindow(openWindows.begin()->first);
}

void activateWindow(int window)
{
    if (TopWindow* found = topWindow(window))
        requestActivation(fl_xid(found));
}

void disableWindow(int window)
{
    if (TopWindow* found = topWindow(window))
        found->setDisabled(true);
}

void enableWindow(int window)
{
    if (TopWindow* found = topWindow(window))
        found->setDisabled(false);
}

void minimizeWindow(int window)
{
    if (TopWindow* found = topWindow(window))
        found->iconize();
}

}  // namespace platform
