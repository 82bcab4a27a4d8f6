// The floor for the cost of one motion event: a bare Xlib window that copies a
// 247 x 650 pixmap onto itself for each pointer motion and does nothing else. What it
// spends per event is what any picker that repaints its grid pays the X server.
// With --query-pointer it also asks the server where the pointer is after each copy,
// the one round trip a picker that reads the pointer at each pass cannot avoid.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstdio>
#include <cstring>

namespace {

constexpr unsigned GridWidth = 247;
constexpr unsigned GridHeight = 650;

// Bands of colour, so that the copy moves real pixels rather than one flat fill.
Pixmap makeGridPixmap(Display* display, Window window, GC gc)
{
    const int screen = DefaultScreen(display);
    const Pixmap pixmap = XCreatePixmap(display, window, GridWidth, GridHeight,
                                        static_cast<unsigned>(DefaultDepth(display, screen)));
    for (unsigned row = 0; row < GridHeight; row += 13) {
        XSetForeground(display, gc, (row * 0x10305u) & 0xFFFFFFu);
        XFillRectangle(display, pixmap, gc, 0, static_cast<int>(row), GridWidth, 13);
    }
    return pixmap;
}

void queryPointer(Display* display, Window window)
{
    Window root = 0;
    Window child = 0;
    int rootX = 0;
    int rootY = 0;
    int x = 0;
    int y = 0;
    unsigned buttons = 0;
    XQueryPointer(display, window, &root, &child, &rootX, &rootY, &x, &y, &buttons);
}

}  // namespace

int main(int argc, char** argv)
{
    const bool queriesPointer = argc > 1 && std::strcmp(argv[1], "--query-pointer") == 0;
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "pixmap_floor: cannot open the display\n");
        return 1;
    }
    const int screen = DefaultScreen(display);
    const Window window = XCreateSimpleWindow(display, RootWindow(display, screen), 0, 0, GridWidth,
                                              GridHeight, 0, 0, WhitePixel(display, screen));
    XStoreName(display, window, queriesPointer ? "pixmap floor with pointer query" : "pixmap floor");
    XSelectInput(display, window, PointerMotionMask | ExposureMask);

    XGCValues values{};
    values.graphics_exposures = False;   // a NoExpose per copy would double the events
    const GC gc = XCreateGC(display, window, GCGraphicsExposures, &values);
    const Pixmap grid = makeGridPixmap(display, window, gc);
    XMapWindow(display, window);

    for (XEvent event;;) {
        XNextEvent(display, &event);
        if (event.type != MotionNotify && event.type != Expose)
            continue;
        XCopyArea(display, grid, window, gc, 0, 0, GridWidth, GridHeight, 0, 0);
        if (queriesPointer)
            queryPointer(display, window);
    }
}
