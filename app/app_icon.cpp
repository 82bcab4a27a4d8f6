#include "app/app_icon.h"

#include "picker/palette.h"

#include <algorithm>
#include <cmath>

namespace {

// Each size has its own whole-pixel grid so that swatches and gaps stay sharp:
// 2 * margin + cells * swatch + (cells - 1) * gap = size.
struct IconLayout {
    int size = 0;
    int cells = 0;    // swatches across and down
    int swatch = 0;   // side of one swatch
    int gap = 0;      // black line between swatches
    int margin = 0;   // black plate around the grid
    int cornerRadius = 0;   // large enough that the corner pixel itself stays clear
};

constexpr std::array<IconLayout, AppIconSizes.size()> IconLayouts = {{
    {16, 3, 4, 1, 1, 3},
    {32, 4, 6, 2, 1, 4},
    {48, 5, 8, 1, 2, 6},
    {256, 7, 32, 4, 4, 32},
}};

// On smaller swatches the marker's ring blurs into a grey smudge.
constexpr int SmallestMarkedSwatch = 12;
constexpr int SamplesPerAxis = 4;

struct Rgb {
    double red = 0;
    double green = 0;
    double blue = 0;
};

constexpr Rgb Black{0, 0, 0};
constexpr Rgb White{255, 255, 255};

// Hue rows spread once around the colour circle (3 cells: red, green, blue); shade columns
// run from 40 % of the base colour to 60 % of the way to white, the base in the middle.
Rgb swatchColor(int cellRow, int cellColumn, int cells)
{
    const int hueRow = cellRow * (PaletteRows - 1) / cells;
    const int shadeColumn = 3 + cellColumn * 12 / (cells - 1);
    const Color24 color = paletteColor(hueRow, shadeColumn);
    return {double(redOf(color)), double(greenOf(color)), double(blueOf(color))};
}

// Which cell a pixel lies in along one axis, or -1 on the plate or a gap.
int cellAt(int position, const IconLayout& layout)
{
    const int offset = position - layout.margin;
    const int pitch = layout.swatch + layout.gap;
    if (offset < 0 || offset % pitch >= layout.swatch || offset / pitch >= layout.cells)
        return -1;
    return offset / pitch;
}

// Share of the pixel's sample points that fall inside a shape, for smooth curved edges.
template <typename Inside>
double coverage(int x, int y, Inside inside)
{
    int hits = 0;
    for (int sy = 0; sy < SamplesPerAxis; ++sy)
        for (int sx = 0; sx < SamplesPerAxis; ++sx)
            hits += inside(x + (sx + 0.5) / SamplesPerAxis, y + (sy + 0.5) / SamplesPerAxis);
    return double(hits) / (SamplesPerAxis * SamplesPerAxis);
}

double roundedSquareCoverage(int x, int y, const IconLayout& layout)
{
    const int size = layout.size;
    const double radius = layout.cornerRadius;
    const bool straightEdge = (x >= radius && x < size - radius) || (y >= radius && y < size - radius);
    if (straightEdge)
        return 1;
    return coverage(x, y, [&](double px, double py) {
        const double dx = px - std::clamp(px, radius, size - radius);
        const double dy = py - std::clamp(py, radius, size - radius);
        return dx * dx + dy * dy <= radius * radius;
    });
}

Rgb blend(Rgb under, Rgb over, double share)
{
    return {under.red + (over.red - under.red) * share, under.green + (over.green - under.green) * share,
            under.blue + (over.blue - under.blue) * share};
}

std::uint8_t channelByte(double value)
{
    return static_cast<std::uint8_t>(std::lround(std::clamp(value, 0.0, 255.0)));
}

struct Disc {
    double centreX = 0;
    double centreY = 0;
    double radius = 0;
    Rgb color;
};

void drawDisc(std::vector<Rgb>& pixels, int size, const Disc& disc)
{
    const int left = std::max(int(std::floor(disc.centreX - disc.radius)), 0);
    const int right = std::min(int(std::ceil(disc.centreX + disc.radius)), size);
    const int top = std::max(int(std::floor(disc.centreY - disc.radius)), 0);
    const int bottom = std::min(int(std::ceil(disc.centreY + disc.radius)), size);
    for (int y = top; y < bottom; ++y)
        for (int x = left; x < right; ++x) {
            const double share = coverage(x, y, [&](double px, double py) {
                const double dx = px - disc.centreX;
                const double dy = py - disc.centreY;
                return dx * dx + dy * dy <= disc.radius * disc.radius;
            });
            Rgb& pixel = pixels[y * size + x];
            pixel = blend(pixel, disc.color, share);
        }
}

// The program's marker is a 7-pixel black disc under a 5-pixel white one on a 12-pixel
// swatch; the icon keeps those proportions on its middle swatch.
void drawMarker(std::vector<Rgb>& pixels, const IconLayout& layout)
{
    const double centre = layout.margin + layout.cells / 2 * (layout.swatch + layout.gap) + layout.swatch / 2.0;
    drawDisc(pixels, layout.size, {centre, centre, layout.swatch * 3.5 / 12, Black});
    drawDisc(pixels, layout.size, {centre, centre, layout.swatch * 2.5 / 12, White});
}

}  // namespace

IconImage drawAppIcon(int size)
{
    const auto layout = std::find_if(IconLayouts.begin(), IconLayouts.end(),
                                     [size](const IconLayout& candidate) { return candidate.size == size; });
    if (layout == IconLayouts.end())
        return {};

    std::vector<Rgb> pixels(size * size, Black);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const int cellRow = cellAt(y, *layout);
            const int cellColumn = cellAt(x, *layout);
            if (cellRow >= 0 && cellColumn >= 0)
                pixels[y * size + x] = swatchColor(cellRow, cellColumn, layout->cells);
        }
    if (layout->swatch >= SmallestMarkedSwatch)
        drawMarker(pixels, *layout);

    IconImage icon{size, std::vector<std::uint8_t>(4 * size * size)};
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const Rgb& pixel = pixels[y * size + x];
            std::uint8_t* out = &icon.rgba[4 * (y * size + x)];
            out[0] = channelByte(pixel.red);
            out[1] = channelByte(pixel.green);
            out[2] = channelByte(pixel.blue);
            out[3] = channelByte(255 * roundedSquareCoverage(x, y, *layout));
        }
    return icon;
}
