// The X connection from start to end: opening the display, checking for accelerated
// rendering with a usable true-colour visual, and closing everything in order at the end.
#include "platform/fltk/clipboard.h"
#include "platform/fltk/control_widgets.h"
#include "platform/fltk/fltk_internals.h"
#include "platform/fltk/fonts.h"
#include "platform/fltk/layer.h"
#include "platform/fltk/x_property.h"
#include "platform/x11/x_errors.h"

#include <FL/Fl.H>
#include <FL/Fl_Window.H>
#include <FL/x.H>
#include <X11/extensions/Xrender.h>

namespace platform {

namespace {

// Set only once openDisplay has finished and cleared at the end of closeServices, so repeated
// calls to either do not open or close the connection twice.
bool displayOpen = false;

struct PixelLayout {
    int depth = 0;
    unsigned long red = 0;
    unsigned long green = 0;
    unsigned long blue = 0;
};

constexpr PixelLayout UsableLayouts[] = {
    {24, 0xFF0000, 0x00FF00, 0x0000FF},   // 8-8-8 in 32-bit pixels
    {16, 0xF800, 0x07E0, 0x001F},         // 5-6-5
    {15, 0x7C00, 0x03E0, 0x001F},         // 5-5-5
};

bool fitsUsableLayout(const XVisualInfo& visual)
{
    // Depth and all three masks must match the same entry: depth 16 with the 5-5-5 masks is
    // refused.
    for (const PixelLayout& layout : UsableLayouts) {
        if (visual.depth == layout.depth && visual.red_mask == layout.red &&
            visual.green_mask == layout.green && visual.blue_mask == layout.blue)
            return true;
    }
    return false;
}

bool hasUsableVisual()
{
    XVisualInfo wanted{};
    wanted.screen = fl_screen;
    wanted.c_class = TrueColor;
    int count = 0;
    // The two flags name the fields of `wanted` that count. With no match the result is null and
    // the count stays 0, so the loop is skipped.
    XVisualInfo* visuals = XGetVisualInfo(fl_display, VisualScreenMask | VisualClassMask, &wanted, &count);
    bool found = false;
    for (int i = 0; i < count && !found; ++i)
        found = fitsUsableLayout(visuals[i]);
    if (visuals)
        XFree(visuals);
    return found;
}

}  // namespace

bool openDisplay()
{
    if (displayOpen)
        return true;
    Display* display = XOpenDisplay(nullptr);
    if (!display)
        return false;
    installXErrorHandlers();
    internToolkitAtoms(display);
    // FLTK takes over this connection instead of opening its own; fl_display and fl_screen are
    // usable only from here on.
    fl_open_display(display);
    Fl_Window::default_xclass("quorvel");   // the message box too
    useLabelFace();
    registerLiteralLabels();
    startEventCapture();
    watchEndSignals();
    displayOpen = true;
    return true;
}

bool checkGraphicsService()
{
    int eventBase = 0;
    int errorBase = 0;
    // The order matters: displayOpen keeps the two queries from running without a connection.
    return displayOpen && XRenderQueryExtension(fl_display, &eventBase, &errorBase) && hasUsableVisual();
}

void closeServices()
{
    // Runs even when no display was ever opened.
    endSequenceBegins();
    if (!displayOpen)
        return;
    // Windows, paint copies, input devices and the clipboard are dealt with while the connection
    // still stands; forgetClosedDisplay follows once it is gone.
    closeAllWindows();
    freePaintCopies();
    closeInputDevices();
    handOverClipboard();
    fl_close_display();
    forgetClosedDisplay();
    displayOpen = false;
}

}  // namespace platform
