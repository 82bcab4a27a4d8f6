#include "platform/fltk/top_window.h"

#include "platform/fltk/layer.h"

#include <FL/Fl.H>
#include <FL/fl_draw.H>

#include <string>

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

void fillRect(int x, int y, int width, int height)
{
    if (width > 0 && height > 0)
        fl_rectf(x, y, width, height);
}

}  // namespace

TopWindow::TopWindow(int number, const platform::WindowSpec& spec)
    : Fl_Window(spec.clientWidth, spec.clientHeight), number_(number),
      escapeRequestsClose_(spec.escapeRequestsClose)
{
    end();
    copy_label(std::string(spec.title).c_str());
    callback(onCloseRequest);
}

void TopWindow::setDisabled(bool disabled)
{
    disabled_ = disabled;
    if (disabled)
        deactivate();
    else
        activate();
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
    if (disabled_ && isUserInput(event))
        return 1;
    switch (event) {
    case FL_FOCUS:
        if (focusOnWindowItself_)
            return 1;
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

int TopWindow::handleLeftRelease()
{
    if (Fl::event_button() == FL_LEFT_MOUSE && Fl::event_inside(0, 0, w(), h()))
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

// Exposed parts get the painted image back at once, so uncovering never flashes the
// background over the grid.
void TopWindow::draw()
{
    if (damage() & ~FL_DAMAGE_CHILD) {
        fl_color(color());
        if (const std::optional<platform::Box> image = platform::repaintLastImage(number_)) {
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
    draw_children();
}
