// The icons a window manager shows for a window: _NET_WM_ICON, written straight from the
// RGBA images in small blocks, so that no converted copy of a 256-pixel image is ever
// held in memory (FLTK's own icon support makes two).
#include "platform/fltk/layer.h"
#include "platform/fltk/x_property.h"

#include <FL/x.H>
#include <X11/Xatom.h>

namespace platform {

namespace {

// Items written per request: 8 rows of the largest icon.
constexpr std::size_t BlockItems = 2048;

// 0xAARRGGBB, as _NET_WM_ICON wants each pixel.
unsigned long argbOf(const std::uint8_t* rgba)
{
    return static_cast<unsigned long>(rgba[3]) << 24 | static_cast<unsigned long>(rgba[0]) << 16 |
           static_cast<unsigned long>(rgba[1]) << 8 | rgba[2];
}

}  // namespace

// Each image is its width and height, then its pixels row after row; Xlib takes each
// 32-bit item from a long.
void publishWindowIcons(Window xid, const std::vector<WindowIcon>& icons)
{
    const Atom property = atom("_NET_WM_ICON");
    int mode = PropModeReplace;
    std::vector<long> block;
    block.reserve(BlockItems);
    const auto write = [&] {
        XChangeProperty(fl_display, xid, property, XA_CARDINAL, 32, mode,
                        reinterpret_cast<const unsigned char*>(block.data()), static_cast<int>(block.size()));
        mode = PropModeAppend;
        block.clear();
    };
    for (const WindowIcon& icon : icons) {
        const std::size_t pixels = static_cast<std::size_t>(icon.size) * static_cast<std::size_t>(icon.size);
        if (icon.size <= 0 || icon.rgba.size() < 4 * pixels)
            continue;
        block.push_back(icon.size);
        block.push_back(icon.size);
        for (std::size_t pixel = 0; pixel < pixels; ++pixel) {
            if (block.size() == BlockItems)
                write();
            block.push_back(static_cast<long>(argbOf(&icon.rgba[4 * pixel])));
        }
    }
    if (!block.empty())
        write();
}

}  // namespace platform
