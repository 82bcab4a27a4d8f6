/*
 * Copies a rectangle of the root window in one XGetImage request and converts each pixel value to
 * 0-255 channels by the visual's colour masks. A single pixel is read as a 1x1 block, so both
 * readers share the same conversion and the same failure value. The stream operators give short
 * forms for test messages.
 */
#include "screen.h"

#include <X11/Xutil.h>

#include <bit>
#include <memory>
#include <ranges>
#include <set>

namespace {

// XDestroyImage frees the pixel data along with the structure, and the unique_ptr runs it on every
// return path.
struct ImageDeleter {
    void operator()(XImage* image) const { XDestroyImage(image); }
};

// One channel out of a pixel value, scaled to 0-255 whatever the channel's width.
int channel(unsigned long pixel, unsigned long mask)
{
    // The mask must be one unbroken, nonzero run of bits. For 0xF800 the shift is 11 and the
    // maximum 31, so a channel value of 16 becomes 16 * 255 / 31 = 131.
    const int shift = std::countr_zero(mask);
    const unsigned long maximum = mask >> shift;
    return static_cast<int>(((pixel & mask) >> shift) * 255 / maximum);
}

}  // namespace

std::ostream& operator<<(std::ostream& out, const Rgb& colour)
{
    return out << '(' << colour.red << ", " << colour.green << ", " << colour.blue << ')';
}

std::ostream& operator<<(std::ostream& out, ClientPoint point)
{
    return out << "(" << point.x << ", " << point.y << ")";
}

std::ostream& operator<<(std::ostream& out, const ScreenRect& rect)
{
    return out << rect.width << 'x' << rect.height << '+' << rect.x << '+' << rect.y;
}

std::ostream& operator<<(std::ostream& out, const ScreenBlock& block)
{
    // The set drops duplicates and sorts by red, then green, then blue, so the eight printed are
    // the lowest in that order, not the most frequent.
    const std::set<Rgb> colours(block.pixels.begin(), block.pixels.end());
    out << "block " << block.area << " of " << colours.size() << " colours:";
    for (const Rgb& colour : colours | std::views::take(8))
        out << ' ' << colour;
    return out << (colours.size() > 8 ? " ..." : "");
}

ScreenBlock readScreen(Display* display, ScreenRect area)
{
    const auto pixelCount = static_cast<std::size_t>(area.width) * area.height;
    // Filled before the read, so a failed one still returns a block of full size that at() can
    // index.
    ScreenBlock block{.area = area, .pixels = std::vector<Rgb>(pixelCount, Unreadable)};
    const std::unique_ptr<XImage, ImageDeleter> image(XGetImage(
        display, DefaultRootWindow(display), area.x, area.y, area.width, area.height, AllPlanes, ZPixmap));
    if (!image)
        return block;
    const Visual* visual = DefaultVisual(display, DefaultScreen(display));
    for (int y = 0; y < area.height; ++y)
        for (int x = 0; x < area.width; ++x) {
            const unsigned long pixel = XGetPixel(image.get(), x, y);
            // Row-major, the same index that ScreenBlock::at() computes.
            block.pixels[y * area.width + x] = {channel(pixel, visual->red_mask),
                                                channel(pixel, visual->green_mask),
                                                channel(pixel, visual->blue_mask)};
        }
    return block;
}

Rgb readScreenPixel(Display* display, int x, int y)
{
    // at() counts from the block's own corner, hence (0, 0) and not the screen position.
    return readScreen(display, {x, y, 1, 1}).at(0, 0);
}
