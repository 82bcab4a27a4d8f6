// Strings drawn with Xft into our windows through one XftDraw kept for each window. FLTK's
// own string drawing points its single XftDraw at the window anew for every string, so the
// server frees, builds and clips a new picture for each caption drawn.
#include "platform/fltk/fltk_internals.h"
#include "platform/fltk/layer.h"
#include "platform/fltk/top_window.h"

#include <FL/Fl.H>
#include <FL/fl_draw.H>
#include <FL/fl_utf8.h>
#include <FL/x.H>
#include <X11/Xft/Xft.h>

#include <cstdint>
#include <map>
#include <vector>

namespace platform {

namespace {

std::map<Window, XftDraw*> draws;   // by the X window of one of our windows

XftDraw* drawFor(Window xid)
{
    XftDraw*& draw = draws[xid];
    if (!draw)
        draw = XftDrawCreate(fl_display, xid, fl_visual->visual, fl_colormap);
    return draw;
}

// FLTK's colour, given as Xft takes it: the pixel, and the channels at full opacity.
XftColor currentColour()
{
    const Fl_Color colour = fl_color();
    std::uint8_t red = 0;
    std::uint8_t green = 0;
    std::uint8_t blue = 0;
    Fl::get_color(colour, red, green, blue);
    XftColor xft{};
    xft.pixel = fl_xpixel(colour);
    xft.color = {static_cast<unsigned short>(red * 0x101), static_cast<unsigned short>(green * 0x101),
                 static_cast<unsigned short>(blue * 0x101), 0xFFFF};
    return xft;
}

}  // namespace

void drawString(std::string_view text, int x, int y)
{
    XftFont* const font = chosenXftFont();
    if (windowNumberOfXid(fl_window) < 0 || !font) {
        fl_draw(text.data(), static_cast<int>(text.size()), x, y);   // not one of our windows
        return;
    }
    const Region clip = fl_clip_region();
    if (text.empty() || (clip && XEmptyRegion(clip)))
        return;
    XftDraw* draw = drawFor(fl_window);
    XftDrawSetClip(draw, clip);   // the same clip as the last string's sends nothing
    // Decoded as FLTK decodes it: a byte that starts no valid character stands for itself.
    static std::vector<wchar_t> characters;
    characters.resize(text.size() + 1);
    const unsigned count = fl_utf8towc(text.data(), static_cast<unsigned>(text.size()), characters.data(),
                                       static_cast<unsigned>(characters.size()));
    const XftColor colour = currentColour();
    XftDrawString32(draw, &colour, font, x, y,
                    reinterpret_cast<const FcChar32*>(characters.data()), static_cast<int>(count));
}

void forgetTextDrawingOf(int window)
{
    const TopWindow* target = topWindow(window);
    const auto found = target ? draws.find(fl_xid(target)) : draws.end();
    if (found == draws.end())
        return;
    XftDrawDestroy(found->second);
    draws.erase(found);
}

}  // namespace platform
