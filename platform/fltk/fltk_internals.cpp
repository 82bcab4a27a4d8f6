#include "platform/fltk/fltk_internals.h"

#include <FL/Fl.H>
#include <FL/Fl_Window.H>
#include <FL/x.H>

#include <utility>

// FLTK keeps the Xft font for code that draws with Xft itself, but declares it only to its
// own sources.
extern void* fl_xftfont;

namespace platform {

_XftFont* chosenXftFont()
{
    return static_cast<_XftFont*>(fl_xftfont);
}

void drawNow(Fl_Widget& widget)
{
    widget.window()->make_current();
    widget.draw();
}

KeyReadAs::KeyReadAs(int key) : pressed_(std::exchange(Fl::e_keysym, key)) {}

KeyReadAs::~KeyReadAs()
{
    Fl::e_keysym = pressed_;
}

void resizeBehindFltk(Fl_Window& window, int width, int height)
{
    XResizeWindow(fl_display, fl_xid(&window), static_cast<unsigned>(width), static_cast<unsigned>(height));
}

void forgetClosedDisplay()
{
    fl_display = nullptr;
}

}  // namespace platform
