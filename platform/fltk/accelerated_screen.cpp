// The accelerated screen: a small child window of one of our windows with an X RENDER
// picture on it. Nothing is ever drawn on it; its background None and the painter's
// IncludeInferiors copy keep the pixels under it those of the window.
#include "platform/fltk/layer.h"
#include "platform/fltk/top_window.h"

#include <FL/x.H>
#include <X11/extensions/Xrender.h>

namespace platform {

namespace {

struct AcceleratedScreen {
    int window = -1;
    Window xid = 0;
    Picture picture = 0;
};

std::optional<AcceleratedScreen> screen;

}  // namespace

bool openAcceleratedScreen(int window, int x, int y, int width, int height)
{
    const TopWindow* parent = topWindow(window);
    int eventBase = 0;
    int errorBase = 0;
    if (screen || !parent || !fl_xid(parent) || width <= 0 || height <= 0 ||
        !XRenderQueryExtension(fl_display, &eventBase, &errorBase))
        return false;
    XRenderPictFormat* format = XRenderFindVisualFormat(fl_display, fl_visual->visual);
    if (!format)
        return false;
    XSetWindowAttributes attributes{};
    attributes.background_pixmap = None;
    const Window xid = XCreateWindow(fl_display, fl_xid(parent), x, y, static_cast<unsigned>(width),
                                     static_cast<unsigned>(height), 0, CopyFromParent, InputOutput,
                                     CopyFromParent, CWBackPixmap, &attributes);
    if (!xid)
        return false;
    const Picture picture = XRenderCreatePicture(fl_display, xid, format, 0, nullptr);
    XMapWindow(fl_display, xid);
    screen = AcceleratedScreen{window, xid, picture};
    return true;
}

void closeAcceleratedScreenOf(int window)
{
    if (!screen || screen->window != window)
        return;
    XRenderFreePicture(fl_display, screen->picture);
    XDestroyWindow(fl_display, screen->xid);
    screen.reset();
}

}  // namespace platform
