/*
 * Keeps pixels in one byte vector and clips drawing to its bounds, so shapes may lie partly or
 * wholly outside. Larger operations reduce to smaller ones: a disc is a stack of one-row boxes,
 * and a grabbed block is a new raster with the source drawn into it. Revision numbers come from
 * one counter that all rasters share.
 */
#include "palette/raster.h"

#include <algorithm>
#include <cstddef>

namespace {

std::size_t offsetOf(const Raster& raster, int x, int y)
{
    // Nothing is checked here, so the pixel must lie inside. In a raster 10 wide, pixel (2, 1)
    // starts at 3 * (1 * 10 + 2) = 36.
    return 3 * (static_cast<std::size_t>(y) * raster.width + x);
}

bool contains(const Raster& raster, int x, int y)
{
    return x >= 0 && x < raster.width && y >= 0 && y < raster.height;
}

void markChanged(Raster& raster)
{
    // Counting up before use makes the first number 1, which leaves 0 to a Raster that did not
    // come from makeRaster().
    static std::uint64_t lastRevision = 0;
    raster.revision = ++lastRevision;
}

}  // namespace

Raster makeRaster(int width, int height)
{
    Raster raster;
    raster.width = std::max(width, 0);
    raster.height = std::max(height, 0);
    // Works from the clamped sizes, since a negative one would become huge as std::size_t.
    raster.rgb.assign(3 * static_cast<std::size_t>(raster.width) * raster.height, 0);
    markChanged(raster);
    return raster;
}

void fillBox(Raster& raster, int x, int y, int width, int height, Color24 color)
{
    // A box at x = -2 of width 5 covers columns 0 to 2. One wholly outside leaves an empty range
    // and paints nothing, though the revision still moves.
    const int left = std::max(x, 0);
    const int right = std::min(x + width, raster.width);
    const int top = std::max(y, 0);
    const int bottom = std::min(y + height, raster.height);
    const std::uint8_t channels[3] = {static_cast<std::uint8_t>(redOf(color)),
                                      static_cast<std::uint8_t>(greenOf(color)),
                                      static_cast<std::uint8_t>(blueOf(color))};
    for (int row = top; row < bottom; ++row)
        for (int column = left; column < right; ++column)
            std::copy_n(channels, 3, raster.rgb.begin() + offsetOf(raster, column, row));
    markChanged(raster);
}

void fillDisc(Raster& raster, int centreX, int centreY, int radius, Color24 color)
{
    // A pixel belongs to the disc when its centre lies within radius + 1/2 of the disc's
    // centre: dx^2 + dy^2 <= r^2 + r. That gives runs of 3,5,5,5,3 for r 2 and 3,5,7,7,7,5,3 for r 3.
    for (int dy = -radius; dy <= radius; ++dy) {
        // For radius 2 and dy 2 the limit is 6: 1 + 4 fits and 4 + 4 does not, so halfRun is 1 and
        // the run 3 pixels.
        int halfRun = 0;
        while ((halfRun + 1) * (halfRun + 1) + dy * dy <= radius * radius + radius)
            ++halfRun;
        fillBox(raster, centreX - halfRun, centreY + dy, 2 * halfRun + 1, 1, color);
    }
}

Color24 readPixel(const Raster& raster, int x, int y)
{
    if (!contains(raster, x, y))
        return 0;
    const std::size_t offset = offsetOf(raster, x, y);
    return makeColor24(raster.rgb[offset], raster.rgb[offset + 1], raster.rgb[offset + 2]);
}

void drawRaster(Raster& target, const Raster& source, int x, int y)
{
    if (&target == &source) {
        const Raster copy = source;   // rows would otherwise overwrite what is still to be read
        drawRaster(target, copy, x, y);
        return;
    }
    const int left = std::max(x, 0);
    const int right = std::min(x + source.width, target.width);
    const int top = std::max(y, 0);
    const int bottom = std::min(y + source.height, target.height);
    // With no columns to copy, the offsets below could point outside the pixels. An empty range of
    // rows needs no test, as the loop then does not run.
    if (left >= right)
        return;
    for (int row = top; row < bottom; ++row) {
        // Skips the source pixels cut off at the left and top: drawn at x = -4, each row starts
        // from source column 4.
        const auto from = source.rgb.begin() + offsetOf(source, left - x, row - y);
        std::copy_n(from, 3 * (right - left), target.rgb.begin() + offsetOf(target, left, row));
    }
    markChanged(target);
}

Raster grabBlock(const Raster& source, int x, int y, int width, int height)
{
    Raster block = makeRaster(width, height);
    // Source pixel (x, y) lands on the block's (0, 0): for x = 30, source column 32 goes to column
    // 2.
    drawRaster(block, source, -x, -y);
    return block;
}
