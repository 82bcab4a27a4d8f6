// Uploading pixels into a server-side pixmap. Pixels that come in runs of one colour, as a
// swatch grid does almost everywhere, go as filled rectangles: a few thousand small requests
// (about 60 KB for the palette) instead of a whole image converted on the way (640 KB, and
// the cost of first touching FLTK's 256 KB conversion buffer). Busier pixels go as an image.
#include "platform/fltk/layer.h"

#include <FL/fl_draw.H>
#include <FL/x.H>

#include <bit>
#include <cstring>

namespace platform {

namespace {

// Below this many pixels a run on average, rectangles would cost more than the image.
constexpr int ShortestAverageRun = 16;

const std::uint8_t* pixelAt(const PixelsView& pixels, int x, int y)
{
    return pixels.rgb + 3 * (static_cast<std::size_t>(y) * pixels.width + x);
}

bool rowsEqual(const PixelsView& pixels, int row, int other)
{
    return std::memcmp(pixelAt(pixels, 0, row), pixelAt(pixels, 0, other), 3 * static_cast<std::size_t>(pixels.width)) == 0;
}

// A channel of 0-255 moved into the bits of `mask`: 0xF800 takes the top 5 bits of red.
unsigned long channelBits(std::uint8_t value, unsigned long mask)
{
    const int shift = std::countr_zero(mask);
    const int width = std::popcount(mask);
    const unsigned long scaled = width >= 8 ? static_cast<unsigned long>(value) << (width - 8) : value >> (8 - width);
    return scaled << shift;
}

unsigned long pixelValue(const std::uint8_t* rgb, const Visual& visual)
{
    return channelBits(rgb[0], visual.red_mask) | channelBits(rgb[1], visual.green_mask) |
           channelBits(rgb[2], visual.blue_mask);
}

// Calls fill(x, y, width, height, rgb) for each run of one colour in the first row of each
// band of equal rows, as tall as the band; returns how many runs there are.
template <class Fill>
int forEachRun(const PixelsView& pixels, Fill&& fill)
{
    int runs = 0;
    for (int top = 0; top < pixels.height;) {
        int bottom = top + 1;
        while (bottom < pixels.height && rowsEqual(pixels, bottom, top))
            ++bottom;
        for (int left = 0; left < pixels.width;) {
            const std::uint8_t* colour = pixelAt(pixels, left, top);
            int right = left + 1;
            while (right < pixels.width && std::memcmp(pixelAt(pixels, right, top), colour, 3) == 0)
                ++right;
            fill(left, top, right - left, bottom - top, colour);
            ++runs;
            left = right;
        }
        top = bottom;
    }
    return runs;
}

void fillRuns(Pixmap pixmap, const PixelsView& pixels)
{
    const Visual& visual = *fl_visual->visual;
    const GC gc = XCreateGC(fl_display, pixmap, 0, nullptr);
    forEachRun(pixels, [&](int x, int y, int width, int height, const std::uint8_t* rgb) {
        XSetForeground(fl_display, gc, pixelValue(rgb, visual));
        XFillRectangle(fl_display, pixmap, gc, x, y, static_cast<unsigned>(width), static_cast<unsigned>(height));
    });
    XFreeGC(fl_display, gc);
}

}  // namespace

void uploadPixels(Pixmap pixmap, const PixelsView& pixels)
{
    const long pixelCount = static_cast<long>(pixels.width) * pixels.height;
    const int runs = forEachRun(pixels, [](int, int, int, int, const std::uint8_t*) {});
    if (fl_visual->c_class == TrueColor && static_cast<long>(runs) * ShortestAverageRun <= pixelCount) {
        fillRuns(pixmap, pixels);
        return;
    }
    fl_begin_offscreen(pixmap);
    fl_draw_image(pixels.rgb, 0, 0, pixels.width, pixels.height, 3, 0);
    fl_end_offscreen();
}

}  // namespace platform
