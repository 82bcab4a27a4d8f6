#include "platform/fltk/top_window.h"

#include "platform/fltk/control_widgets.h"
#include "platform/fltk/fltk_internals.h"
#include "platform/fltk/fonts.h"
#include "platform/fltk/layer.h"
#include "platform/fltk/x_property.h"

#include <FL/Fl.H>
#include <FL/fl_draw.H>
#include <FL/x.H>

#include <algorithm>
#include <iterator>
#include <string>
#include <utility>

namespace {

bool isUserInput(int event)
{
    switch (event) {
    case FL_PUSH:
    case FL_RELEASE:
    case FL_DRAG:
    case FL_MOUSEWHEEL:
    case FL_KEYBOARD:
    case FL_KEYUP:
    case FL_SHORTCUT:
    case FL_DND_ENTER:
    case FL_DND_DRAG:
    case FL_DND_RELEASE:
    case FL_PASTE:
        return true;
    default:
        return false;
    }
}

// Maximised or full screen, as the window manager records it on the window.
bool enlargedByWindowManager(Window xid)
{
    const Atom enlarged[] = {platform::atom("_NET_WM_STATE_MAXIMIZED_VERT"),
                             platform::atom("_NET_WM_STATE_MAXIMIZED_HORZ"),
                             platform::atom("_NET_WM_STATE_FULLSCREEN")};
    for (const long state : platform::readProperty32(xid, "_NET_WM_STATE", XA_ATOM)) {
        if (std::find(std::begin(enlarged), std::end(enlarged), static_cast<Atom>(state)) != std::end(enlarged))
            return true;
    }
    return false;
}

// Texts and frames let the pointer through; every other control takes it.
bool controlTakesPointerAt(Fl_Group& group, int x, int y)
{
    for (int i = 0; i < group.children(); ++i) {
        Fl_Widget* child = group.child(i);
        const bool over = x >= child->x() && x < child->x() + child->w() && y >= child->y() &&
                          y < child->y() + child->h();
        if (!over || !child->visible())
            continue;
        if (Fl_Group* optionRun = child->as_group()) {
            if (controlTakesPointerAt(*optionRun, x, y))
                return true;
        } else if (!dynamic_cast<TextLabel*>(child) && !dynamic_cast<GroupFrame*>(child)) {
            return true;
        }
    }
    return false;
}

Link* linkAt(Fl_Group& group, int x, int y)
{
    for (int i = 0; i < group.children(); ++i) {
        auto* link = dynamic_cast<Link*>(group.child(i));
        if (link && link->visible() && x >= link->x() && x < link->x() + link->w() && y >= link->y() &&
            y < link->y() + link->h())
            return link;
    }
    return nullptr;
}

void fillRect(int x, int y, int width, int height)
{
    if (width > 0 && height > 0)
        fl_rectf(x, y, width, height);
}

}  // namespace

TopWindow::TopWindow(int number, const platform::WindowLayout& layout)
    : Fl_Window(layout.clientWidth, layout.clientHeight), number_(number), clientWidth_(layout.clientWidth),
      clientHeight_(layout.clientHeight), escapeRequestsClose_(layout.escapeRequestsClose),
      isDialog_(layout.owner >= 0 && layout.owner != number), drawIcons_(layout.drawIcons)
{
    end();
    copy_label(std::string(layout.title).c_str());
    callback(onCloseRequest);
}

// A disabled window looks as it did: only its input goes. The control that had the
// focus gets it back when the window is enabled and active again.
void TopWindow::setDisabled(bool disabled)
{
    if (disabled && !disabled_ && Fl::focus() && Fl::focus() != this && contains(Fl::focus()))
        focusBeforeDisabled_ = Fl::focus();
    disabled_ = disabled;
    if (!disabled && focusBeforeDisabled_)
        Fl::focus(focusBeforeDisabled_);
}

void TopWindow::close()
{
    closing_ = true;
    hide();
}

// A dialog is never minimised on its own, and its disabled owner neither minimised nor
// maximised: either would leave the dialog out of sight with the owner waiting for it.
bool TopWindow::mustStayShown() const
{
    return !closing_ && (isDialog_ || disabled_);
}

void TopWindow::undoWindowManagerChange()
{
    constexpr long Remove = 0;
    constexpr long AskedByTheApplication = 1;
    platform::askWindowManager(fl_xid(this), "_NET_WM_STATE",
                               {Remove, static_cast<long>(platform::atom("_NET_WM_STATE_MAXIMIZED_VERT")),
                                static_cast<long>(platform::atom("_NET_WM_STATE_MAXIMIZED_HORZ")),
                                AskedByTheApplication});
    platform::askWindowManager(fl_xid(this), "_NET_WM_STATE",
                               {Remove, static_cast<long>(platform::atom("_NET_WM_STATE_FULLSCREEN")), 0,
                                AskedByTheApplication});
}

// Whatever reaches a disabled window (a click, the focus some managers give it) brings its
// dialog to the front, where the user must answer first.
void TopWindow::bringDialogUp()
{
    if (dialog >= 0)
        platform::activateWindow(dialog);
}

// Called for the close button, the window menu, Alt+F4 and, through FLTK, for Escape.
// The window never hides itself: the program decides.
void TopWindow::onCloseRequest(Fl_Widget* widget, void*)
{
    auto* window = static_cast<TopWindow*>(widget);
    const bool escape = Fl::event() == FL_SHORTCUT && Fl::event_key() == FL_Escape;
    if (window->disabled_ || (escape && !window->escapeRequestsClose_))
        return;
    platform::raiseEvent(platform::CloseEvent, window->number_);
}

int TopWindow::handle(int event)
{
    if (disabled_ && isUserInput(event)) {
        if (event == FL_PUSH)
            bringDialogUp();
        // A drop taken here would have FLTK read the dragged text with its own requestor.
        return event == FL_DND_RELEASE ? 0 : 1;
    }
    switch (event) {
    case FL_FOCUS:
        if (disabled_) {
            bringDialogUp();
            return 1;
        }
        if (Fl_Widget* restored = std::exchange(focusBeforeDisabled_, nullptr); restored && restored->take_focus())
            return 1;
        if (focusOnWindowItself_)
            return 1;
        break;
    case FL_HIDE:
        if (mustStayShown()) {
            Fl_Window::handle(event);
            XMapWindow(fl_display, fl_xid(this));   // back from minimised
            // With the keyboard too: the dialog, which the user must answer first.
            platform::activateWindow(dialog >= 0 ? dialog : number_);
            return 1;
        }
        break;
    case FL_KEYBOARD:
        if (Fl::focus() == this && Fl::event_key() == FL_Tab)
            return focusFirstControl(Fl::event_state(FL_SHIFT) != 0) ? 1 : 0;
        break;
    case FL_RELEASE:
        return handleLeftRelease();   // only reaches us when no control took the press
    case FL_DRAG:
        return 1;
    default:
        break;
    }
    int handled = Fl_Window::handle(event);
    if (Fl::focus() && Fl::focus() != this && contains(Fl::focus()))
        focusOnWindowItself_ = false;
    if (event == FL_PUSH)
        return 1;   // the window itself keeps the pointer until the release
    return handled;
}

// A press that began on the window itself ends in a click unless the button is released
// outside the client area or over a control that takes the pointer.
// A release over a link counts for the link, wherever the press began.
int TopWindow::handleLeftRelease()
{
    const int x = Fl::event_x();
    const int y = Fl::event_y();
    if (Fl::event_button() != FL_LEFT_MOUSE || !Fl::event_inside(0, 0, w(), h()))
        return 1;
    if (Link* link = linkAt(*this, x, y))
        link->reportRelease();
    else if (!controlTakesPointerAt(*this, x, y))
        platform::raiseEvent(platform::LeftClickEvent, number_);
    return 1;
}

bool TopWindow::focusFirstControl(bool backwards)
{
    for (int i = 0; i < children(); ++i) {
        if (child(backwards ? children() - 1 - i : i)->take_focus())
            return true;
    }
    return false;
}

// Where the size may change (openbox, which offers maximise only then; windows.cpp fixes
// it elsewhere) an edge can also be dragged: a new size that is no maximising is undone,
// and openbox takes the undo even during the drag. A window manager that insists on a
// size is given in to after a few tries.
void TopWindow::resize(int x, int y, int width, int height)
{
    Fl_Window::resize(x, y, width, height);
    if (!shown() || (width == clientWidth_ && height == clientHeight_))
        return;
    if (enlargedByWindowManager(fl_xid(this))) {
        if (disabled_)
            undoWindowManagerChange();
        return;
    }
    constexpr int TriesPerSize = 3;
    undoTries_ = width == undoneWidth_ && height == undoneHeight_ ? undoTries_ + 1 : 1;
    undoneWidth_ = width;
    undoneHeight_ = height;
    if (undoTries_ > TriesPerSize)
        return;
    platform::resizeBehindFltk(*this, clientWidth_, clientHeight_);
}

// Where the server lost the window's contents (expose, map, un-minimise) the painted
// image comes back here, whole and at once: paints copy only new pixels, so this is what
// keeps the grid whole, and uncovering never flashes the background over it.
void TopWindow::draw()
{
    if (damage() & ~FL_DAMAGE_CHILD) {
        fl_color(color());
        if (const std::optional<platform::Box> image = platform::repaintLastPixels(number_)) {
            const int right = image->x + image->width;
            const int bottom = image->y + image->height;
            fillRect(0, 0, w(), image->y);
            fillRect(0, bottom, w(), h() - bottom);
            fillRect(0, image->y, image->x, image->height);
            fillRect(right, image->y, w() - right, image->height);
        } else {
            fillRect(0, 0, w(), h());
        }
    }
    // Making and publishing a 256-pixel icon costs more than all the drawing here: the
    // picture drawn so far goes to the screen first.
    if (drawIcons_) {
        XFlush(fl_display);
        platform::publishWindowIcons(fl_xid(this), std::exchange(drawIcons_, nullptr)());
    }
    if (!captionsFitted_) {
        captionsFitted_ = true;
        platform::fitLabelSize(*this);
    }
    draw_children();
}
