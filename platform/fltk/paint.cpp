// Painting pixels into windows: each window keeps a pixmap copy of the pixels painted into
// it on the server, uploaded again only when their revision moved. A paint copies the pixmap
// to the window only when it was uploaded or moved: the window holds those pixels already,
// and where the server loses them (expose, map, un-minimise) the window's drawing copies
// them back (repaintLastPixels), so the screen always shows what a copy every pass would.
#include "platform/fltk/layer.h"
#include "platform/fltk/top_window.h"

#include <FL/Fl.H>
#include <FL/x.H>

#include <cstdint>
#include <map>

namespace platform {

namespace {

struct ServerCopy {
    Fl_Offscreen pixmap = 0;
    int width = 0;
    int height = 0;
    std::uint64_t revision = 0;
    int x = 0;                     // where in the window the pixels go
    int y = 0;
};

std::map<int, ServerCopy> copies;  // by window number
GC copyGc = nullptr;

// IncludeInferiors: the copy also covers the accelerated screen's 1 x 1 child window.
// No graphics exposures: otherwise every copy sends a NoExpose that wakes the loop again.
GC copyContext(Drawable drawable)
{
    if (!copyGc) {
        XGCValues values{};
        values.subwindow_mode = IncludeInferiors;
        values.graphics_exposures = False;
        copyGc = XCreateGC(fl_display, drawable, GCSubwindowMode | GCGraphicsExposures, &values);
    }
    return copyGc;
}

void dropPixmap(ServerCopy& copy)
{
    if (copy.pixmap)
        fl_delete_offscreen(copy.pixmap);
    copy = ServerCopy{};
}

// Brings the window's copy up to `pixels`, uploading only when they changed; true when it did.
bool refresh(ServerCopy& copy, const PixelsView& pixels)
{
    if (copy.pixmap && copy.revision == pixels.revision && copy.width == pixels.width &&
        copy.height == pixels.height)
        return false;
    if (copy.width != pixels.width || copy.height != pixels.height)
        dropPixmap(copy);
    if (!copy.pixmap) {
        copy.pixmap = fl_create_offscreen(pixels.width, pixels.height);
        copy.width = pixels.width;
        copy.height = pixels.height;
    }
    uploadPixels(copy.pixmap, pixels);
    copy.revision = pixels.revision;
    return true;
}

void copyToWindow(const ServerCopy& copy, Drawable target)
{
    XCopyArea(fl_display, copy.pixmap, target, copyContext(target), 0, 0, static_cast<unsigned>(copy.width),
              static_cast<unsigned>(copy.height), copy.x, copy.y);
}

}  // namespace

void paintPixels(int window, const PixelsView& pixels, int x, int y)
{
    TopWindow* target = topWindow(window);
    if (!target || !fl_xid(target) || pixels.width <= 0 || pixels.height <= 0 || !pixels.rgb)
        return;
    ServerCopy& copy = copies[window];
    const bool moved = copy.x != x || copy.y != y;
    copy.x = x;
    copy.y = y;
    if (refresh(copy, pixels) || moved)
        copyToWindow(copy, fl_xid(target));
    if (moved)
        target->redraw();   // the place the pixels left gets the background back
}

std::optional<Box> repaintLastPixels(int window)
{
    const auto found = copies.find(window);
    if (found == copies.end() || !found->second.pixmap)
        return std::nullopt;
    const ServerCopy& copy = found->second;
    copyToWindow(copy, fl_window);
    return Box{copy.x, copy.y, copy.width, copy.height};
}

void forgetPaintOf(int window)
{
    const auto found = copies.find(window);
    if (found == copies.end())
        return;
    dropPixmap(found->second);
    copies.erase(found);
}

void freePaintCopies()
{
    while (!copies.empty())
        forgetPaintOf(copies.begin()->first);
    if (copyGc) {
        XFreeGC(fl_display, copyGc);
        copyGc = nullptr;
    }
}

}  // namespace platform
