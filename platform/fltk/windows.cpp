// Top-level windows: their numbers, placement by the outer frame, fixed size, decorations, activation.
#include "platform/fltk/layer.h"
#include "platform/fltk/screen_placement.h"
#include "platform/fltk/top_window.h"
#include "platform/fltk/x_property.h"
#include "platform/x11/selection_server.h"
#include "platform/x11/x_errors.h"

#include <FL/Fl.H>
#include <FL/x.H>

#include <algorithm>
#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace platform {

namespace {

std::map<int, std::unique_ptr<TopWindow>> openWindows;
std::vector<int> openingOrder;

}  // namespace

namespace {

// _MOTIF_WM_HINTS as the window managers read it: five 32-bit fields.
enum MotifHint : unsigned long {
    HintFunctions = 1,
    HintDecorations = 2,
    FunctionResize = 2,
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

// Never resize handles, so the border cannot be dragged. Window managers offer maximise
// only to windows they may resize, so a window with a maximise button keeps that function.
void setDecorations(Window xid, bool hasMinimizeMaximize)
{
    unsigned long functions = FunctionMove | FunctionClose;
    unsigned long decorations = DecorationBorder | DecorationTitle | DecorationMenu;
    if (hasMinimizeMaximize) {
        functions |= FunctionResize | FunctionMinimize | FunctionMaximize;
        decorations |= DecorationMinimize | DecorationMaximize;
    }
    const long hints[5] = {HintFunctions | HintDecorations, static_cast<long>(functions),
                           static_cast<long>(decorations), 0, 0};
    const Atom motifHints = atom("_MOTIF_WM_HINTS");
    XChangeProperty(fl_display, xid, motifHints, motifHints, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(hints), 5);
}

// North-west gravity makes the window manager put the frame's corner, not the client's,
// at the requested position. FLTK creates the window pulled onto the screen; where it did,
// the move puts it back where asked, partly off the screen if need be. A move to where the
// window already is would be no news to most managers, but twm takes it for a request of
// the client's corner and shifts the framed window by its border, after the first paint.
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
    Window root = None;
    int createdX = 0;
    int createdY = 0;
    unsigned width = 0;
    unsigned height = 0;
    unsigned border = 0;
    unsigned depth = 0;
    XGetGeometry(fl_display, xid, &root, &createdX, &createdY, &width, &height, &border, &depth);
    if (createdX != outerX || createdY != outerY)
        XMoveWindow(fl_display, xid, outerX, outerY);
}

// A dialog says so before it is mapped: transient for its owner, of the dialog type and
// modal, so window managers keep it above the owner and attach it there.
void markAsDialogOf(Window xid, Window ownerXid)
{
    XSetTransientForHint(fl_display, xid, ownerXid);
    setAtomList(xid, "_NET_WM_WINDOW_TYPE", {"_NET_WM_WINDOW_TYPE_DIALOG"});
    setAtomList(xid, "_NET_WM_STATE", {"_NET_WM_STATE_MODAL"});
}

// Shows the window with our placement and decorations already in place when the window
// manager first looks at it: it cannot read the window before the server is released.
// show() only creates and maps the window and waits for no other client (input methods
// are talked to when the display opens and on focus), so the grab cannot dead-lock.
void showPlaced(TopWindow& window, const WindowLayout& layout, const TopWindow* owner)
{
    XGrabServer(fl_display);
    window.show();
    placeOuterFrame(fl_xid(&window), layout.outerX, layout.outerY);
    setDecorations(fl_xid(&window), layout.hasMinimizeMaximize);
    if (owner)
        markAsDialogOf(fl_xid(&window), fl_xid(owner));
    XUngrabServer(fl_display);
    XFlush(fl_display);
}

// The check window of the EWMH manager that runs: the root names it and it names itself
// (one that has ended may leave the number of its check window behind).
std::optional<Window> runningManagerCheckWindow()
{
    const Window root = RootWindow(fl_display, fl_screen);
    const std::vector<long> check = readProperty32(root, "_NET_SUPPORTING_WM_CHECK", XA_WINDOW);
    if (check.empty())
        return std::nullopt;
    std::vector<long> checkNamesItself;
    {
        const ExpectedXErrors ended(fl_display, errorCodeIn({BadWindow}));
        checkNamesItself = readProperty32(static_cast<Window>(check[0]), "_NET_SUPPORTING_WM_CHECK", XA_WINDOW);
    }
    if (checkNamesItself != check)
        return std::nullopt;
    return static_cast<Window>(check[0]);
}

// A manager activates windows for us when it says it can: it runs and lists
// _NET_ACTIVE_WINDOW among what it supports.
bool managerActivatesWindows()
{
    if (!runningManagerCheckWindow())
        return false;
    constexpr long MostSupported = 4096;
    const Window root = RootWindow(fl_display, fl_screen);
    const std::vector<long> supported = readProperty32(root, "_NET_SUPPORTED", XA_ATOM, MostSupported);
    const long activeWindow = static_cast<long>(atom("_NET_ACTIVE_WINDOW"));
    return std::find(supported.begin(), supported.end(), activeWindow) != supported.end();
}

// openbox offers maximise only to a window whose size may change, and it takes the size
// back from us while an edge is being dragged (TopWindow::resize undoes the drag). Other
// managers (metacity, xfwm4) ignore the client during a drag and keep the dragged size.
bool managerUndoesDragsWithUs()
{
    const std::optional<Window> check = runningManagerCheckWindow();
    if (!check)
        return false;
    const ExpectedXErrors ended(fl_display, errorCodeIn({BadWindow}));
    return readUtf8Property(*check, "_NET_WM_NAME") == "Openbox";
}

// The border is fixed: a window may not be resized, except where maximising needs it
// and the manager lets us undo a drag of its edge.
void fixSize(TopWindow& window, const WindowLayout& layout)
{
    if (layout.hasMinimizeMaximize && managerUndoesDragsWithUs())
        window.size_range(layout.clientWidth, layout.clientHeight);
    else
        window.size_range(layout.clientWidth, layout.clientHeight, layout.clientWidth, layout.clientHeight);
}

bool isViewable(Window xid)
{
    XWindowAttributes attributes{};
    return XGetWindowAttributes(fl_display, xid, &attributes) && attributes.map_state == IsViewable;
}

// Without such a manager the focus is set directly, which X allows only on a viewable window.
// A window just shown is not viewable until a manager, if any, has framed and mapped it; it
// gets the focus when it shows (focusWhenViewable).
Window focusWhenViewable = None;
bool watchingForViewable = false;

void focusDirectly(Window xid)
{
    XRaiseWindow(fl_display, xid);
    // It may still be unmapped between our look and the request.
    const ExpectedXErrors unmappedMeanwhile(fl_display, errorCodeIn({BadMatch, BadWindow}));
    XSetInputFocus(fl_display, xid, RevertToParent, CurrentTime);
}

int focusOnceViewable(void* event, void*)
{
    const XEvent& xevent = *static_cast<const XEvent*>(event);
    const bool shows = xevent.type == MapNotify || xevent.type == Expose;
    if (shows && focusWhenViewable != None && xevent.xany.window == focusWhenViewable && isViewable(focusWhenViewable)) {
        focusDirectly(focusWhenViewable);
        focusWhenViewable = None;
    }
    return 0;
}

// We ask only in answer to the user, but not always to input of ours: a close button, a
// taskbar's minimise or a click on the frame reach the manager alone, and a manager that
// prevents focus stealing refuses a request dated before the user's latest action. So the
// request carries the server's time now.
void requestActivation(Window xid)
{
    if (managerActivatesWindows()) {
        constexpr long AskedByTheApplication = 1;
        askWindowManager(xid, "_NET_ACTIVE_WINDOW",
                         {AskedByTheApplication, static_cast<long>(serverTime(fl_display, xid))});
    } else if (isViewable(xid)) {
        focusWhenViewable = None;
        focusDirectly(xid);
    } else {
        if (!watchingForViewable)
            Fl::add_system_handler(focusOnceViewable, nullptr);
        watchingForViewable = true;
        focusWhenViewable = xid;
    }
    XFlush(fl_display);
}

// A disabled window must not be given the focus by a click either: the input hint tells
// the window manager so.
void setAcceptsFocus(Window xid, bool accepts)
{
    XWMHints* hints = XGetWMHints(fl_display, xid);
    if (!hints)
        hints = XAllocWMHints();
    hints->flags |= InputHint;
    hints->input = accepts ? True : False;
    XSetWMHints(fl_display, xid, hints);
    XFree(hints);
}

}  // namespace

TopWindow* topWindow(int window)
{
    const auto found = openWindows.find(window);
    return found == openWindows.end() ? nullptr : found->second.get();
}

int firstOpenedWindow()
{
    return openingOrder.empty() ? -1 : openingOrder.front();
}

int windowNumberOfXid(Window xid)
{
    for (const auto& [number, window] : openWindows) {
        if (fl_xid(window.get()) == xid)
            return number;
    }
    return -1;
}

bool openWindow(int window, const WindowLayout& layout)
{
    if (!fl_display || topWindow(window) || layout.clientWidth <= 0 || layout.clientHeight <= 0)
        return false;
    TopWindow* owner = layout.owner != window ? topWindow(layout.owner) : nullptr;
    const ScreenArea placed = placeOnScreen(layout.outerX, layout.outerY, layout.clientWidth, layout.clientHeight);
    WindowLayout onScreen = layout;
    onScreen.outerX = placed.x;
    onScreen.outerY = placed.y;
    auto created = std::make_unique<TopWindow>(window, onScreen);
    created->position(placed.x, placed.y);
    fixSize(*created, onScreen);
    created->default_cursor(FL_CURSOR_ARROW);
    showPlaced(*created, onScreen, owner);
    if (!fl_xid(created.get()))
        return false;
    keepFrameOnScreen(fl_xid(created.get()), placed);
    requestActivation(fl_xid(created.get()));
    if (owner)
        owner->dialog = window;
    openWindows[window] = std::move(created);
    openingOrder.push_back(window);
    return true;
}

bool isWindowOpen(int window)
{
    return topWindow(window) != nullptr;
}

void closeWindow(int window)
{
    const auto found = openWindows.find(window);
    if (found == openWindows.end())
        return;
    if (focusWhenViewable == fl_xid(found->second.get()))
        focusWhenViewable = None;
    closeAcceleratedScreenOf(window);
    forgetPaintOf(window);
    forgetTextDrawingOf(window);
    forgetControlsOf(window);
    found->second->close();
    openWindows.erase(found);
    for (auto& [number, other] : openWindows) {
        if (other->dialog == window)
            other->dialog = -1;
    }
    std::erase(openingOrder, window);
    dropEventsOf(window);
}

void closeAllWindows()
{
    while (!openWindows.empty())
        closeWindow(openWindows.begin()->first);
}

// A window that cannot take the focus yet is activated once it is enabled again.
void activateWindow(int window)
{
    TopWindow* found = topWindow(window);
    if (found && found->disabled())
        found->activateWhenEnabled = true;
    else if (found)
        requestActivation(fl_xid(found));
}

void disableWindow(int window)
{
    if (TopWindow* found = topWindow(window)) {
        found->setDisabled(true);
        setAcceptsFocus(fl_xid(found), false);
    }
}

void enableWindow(int window)
{
    TopWindow* found = topWindow(window);
    if (!found)
        return;
    found->setDisabled(false);
    setAcceptsFocus(fl_xid(found), true);
    if (found->activateWhenEnabled)
        requestActivation(fl_xid(found));
    found->activateWhenEnabled = false;
}

void minimizeWindow(int window)
{
    if (TopWindow* found = topWindow(window))
        found->iconize();
}

}  // namespace platform
