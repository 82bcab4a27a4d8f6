/*
 * Works out the colour a grid pixel should have and lists where a screen block read back differs
 * from it. The marker is tried first, then the gap lines, then the palette entry; a '.' in the
 * marker's pattern falls through to the other two.
 */
#include "expected_grid.h"

#include "palette/palette.h"

#include <cstdlib>
#include <sstream>
#include <string>

namespace {

constexpr Rgb Black{0, 0, 0};
constexpr Rgb White{255, 255, 255};
constexpr int MarkerReach = 3;
constexpr int DescribedDifferences = 10;

}  // namespace

Rgb expectedGridPixel(int x, int y, std::optional<ClientPoint> marker)
{
    if (marker && std::abs(x - marker->x) <= MarkerReach && std::abs(y - marker->y) <= MarkerReach) {
        const char drawn = MarkerPattern[y - marker->y + MarkerReach][x - marker->x + MarkerReach];
        if (drawn != '.')
            return drawn == 'B' ? Black : White;
    }
    if (x % SwatchPitch == SwatchSize || y % SwatchPitch == SwatchSize)
        return Black;
    const Color24 colour = paletteColor(y / SwatchPitch, x / SwatchPitch);
    return {redOf(colour), greenOf(colour), blueOf(colour)};
}

std::string gridDifferences(const ScreenBlock& grid, std::optional<ClientPoint> marker)
{
    std::ostringstream described;
    // The count runs on past the described ones, so the closing line gives the true total: with 12
    // wrong pixels, 10 are described and the line says 12.
    int differences = 0;
    for (int y = 0; y < grid.area.height; ++y)
        for (int x = 0; x < grid.area.width; ++x)
            if (const Rgb expected = expectedGridPixel(x, y, marker); grid.at(x, y) != expected &&
                ++differences <= DescribedDifferences)
                described << "pixel (" << x << ", " << y << ") shows " << grid.at(x, y) << ", expected " << expected
                          << "\n";
    if (differences > DescribedDifferences)
        described << "... " << differences << " pixels in all\n";
    return described.str();
}
