// Painting images into windows: each image has a pixmap mirror on the server, uploaded
// again only when the image changed; a paint is then one server-side copy.
#include "platform/fltk/layer.h"
#include "platform/fltk/top_window.h"
#include "platform/image_store.h"

#include <FL/Fl.H>
#include <FL/fl_draw.H>
#include <FL/x.H>

#include <cstdint>
#include <map>

namespace platform {

namespace {

struct Mirror {
    Fl_Offscreen pixmap = 0;
    int width = 0;
    int height = 0;
    std::uint64_t revision = 0;
};

struct Placement {
    int image = 0;
    int x = 0;
    int y = 0;
};

std::map<int, Mirror> mirrors;          // by image number
std::map<int, Placement> lastPainted;   // by window number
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

void dropMirror(int image)
{
    const auto found = mirrors.find(image);
    if (found == mirrors.end())
        return;
    fl_delete_offscreen(found->second.pixmap);
    mirrors.erase(found);
}

void upload(Fl_Offscreen pixmap, const Raster& raster)
{
    fl_begin_offscreen(pixmap);
    fl_draw_image(raster.rgb.data(), 0, 0, raster.width, raster.height, 3, 0);
    fl_end_offscreen();
}

// The mirror holding the image's current pixels; nullptr when there is no such image.
const Mirror* currentMirror(int image)
{
    const Raster* raster = rasterOf(image);
    if (!raster || raster->width <= 0 || raster->height <= 0) {
        dropMirror(image);
        return nullptr;
    }
    const std::uint64_t revision = imageRevision(image);
    if (const auto found = mirrors.find(image); found != mirrors.end()) {
        if (found->second.revision == revision)
            return &found->second;
        if (found->second.width != raster->width || found->second.height != raster->height)
            dropMirror(image);
    }
    Mirror& mirror = mirrors[image];
    if (!mirror.pixmap) {
        mirror.pixmap = fl_create_offscreen(raster->width, raster->height);
        mirror.width = raster->width;
        mirror.height = raster->height;
    }
    upload(mirror.pixmap, *raster);
    mirror.revision = revision;
    return &mirror;
}

void copyMirror(const Mirror& mirror, Drawable target, int x, int y)
{
    XCopyArea(fl_display, mirror.pixmap, target, copyContext(target), 0, 0,
              static_cast<unsigned>(mirror.width), static_cast<unsigned>(mirror.height), x, y);
}

}  // namespace

void paintImage(int window, int image, int x, int y)
{
    const TopWindow* target = topWindow(window);
    if (!target || !fl_xid(target))
        return;
    const Mirror* mirror = currentMirror(image);
    if (!mirror)
        return;
    lastPainted[window] = {image, x, y};
    copyMirror(*mirror, fl_xid(target), x, y);
}

std::optional<Box> repaintLastImage(int window)
{
    const auto found = lastPainted.find(window);
    if (found == lastPainted.end())
        return std::nullopt;
    const Placement placement = found->second;
    const Mirror* mirror = currentMirror(placement.image);
    if (!mirror)
        return std::nullopt;
    copyMirror(*mirror, fl_window, placement.x, placement.y);
    return Box{placement.x, placement.y, mirror->width, mirror->height};
}

void forgetPaintOf(int window)
{
    lastPainted.erase(window);
}

void freeImageMirrors()
{
    while (!mirrors.empty())
        dropMirror(mirrors.begin()->first);
    lastPainted.clear();
    if (copyGc) {
        XFreeGC(fl_display, copyGc);
        copyGc = nullptr;
    }
}

}  // namespace platform
