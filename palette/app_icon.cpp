#include "palette/app_icon.h"

#include "palette/palette.h"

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

constexpr Color24 Black = makeColor24(0, 0, 0);
constexpr Color24 White = makeColor24(255, 255, 255);

// Hue rows spread once around the colour circle (3 cells: red, green, blue); shade columns
// run from 40 % of the base colour to 60 % of the way to white, the base in the middle.
Color24 swatchColor(int cellRow, int cellColumn, int cells)
{
    const int hueRow = cellRow * (PaletteRows - 1) / cells;
    const int shadeColumn = 3 + cellColumn * 12 / (cells - 1);
    return paletteColor(hueRow, shadeColumn);
}

// For each pixel position along one axis, the cell it lies in, or -1 on the plate or a gap.
std::vector<int> cellsAlongAxis(const IconLayout& layout)
{
    std::vector<int> cells(layout.size, -1);
    const int pitch = layout.swatch + layout.gap;
    for (int cell = 0; cell < layout.cells; ++cell)
        for (int i = 0; i < layout.swatch; ++i)
            cells[layout.margin + cell * pitch + i] = cell;
    return cells;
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

// Opaque everywhere but in the four corner squares, where the rounding cuts in.
std::uint8_t plateAlpha(int x, int y, const IconLayout& layout)
{
    const int size = layout.size;
    const int radius = layout.cornerRadius;
    const bool straightEdge = (x >= radius && x < size - radius) || (y >= radius && y < size - radius);
    if (straightEdge)
        return 255;
    const double share = coverage(x, y, [&](double px, double py) {
        const double dx = px - std::clamp(px, double(radius), double(size - radius));
        const double dy = py - std::clamp(py, double(radius), double(size - radius));
        return dx * dx + dy * dy <= radius * radius;
    });
    return static_cast<std::uint8_t>(std::lround(255 * share));
}

std::uint8_t blendChannel(std::uint8_t under, int over, double share)
{
    return static_cast<std::uint8_t>(std::lround(under + (over - under) * share));
}

struct Disc {
    double centreX = 0;
    double centreY = 0;
    double radius = 0;
    Color24 color = Black;
};

// Blends the disc over the colour channels, leaving alpha as it is.
void drawDisc(IconImage& icon, const Disc& disc)
{
    const int left = std::max(int(std::floor(disc.centreX - disc.radius)), 0);
    const int right = std::min(int(std::ceil(disc.centreX + disc.radius)), icon.size);
    const int top = std::max(int(std::floor(disc.centreY - disc.radius)), 0);
    const int bottom = std::min(int(std::ceil(disc.centreY + disc.radius)), icon.size);
    for (int y = top; y < bottom; ++y)
        for (int x = left; x < right; ++x) {
            const double share = coverage(x, y, [&](double px, double py) {
                const double dx = px - disc.centreX;
                const double dy = py - disc.centreY;
                return dx * dx + dy * dy <= disc.radius * disc.radius;
            });
            std::uint8_t* pixel = &icon.rgba[4 * (y * icon.size + x)];
            pixel[0] = blendChannel(pixel[0], redOf(disc.color), share);
            pixel[1] = blendChannel(pixel[1], greenOf(disc.color), share);
            pixel[2] = blendChannel(pixel[2], blueOf(disc.color), share);
        }
}

// The program's marker is a 7-pixel black disc under a 5-pixel white one on a 12-pixel
// swatch; the icon keeps those proportions on its middle swatch.
void drawMarker(IconImage& icon, const IconLayout& layout)
{
    const double centre = layout.margin + layout.cells / 2 * (layout.swatch + layout.gap) + layout.swatch / 2.0;
    drawDisc(icon, {centre, centre, layout.swatch * 3.5 / 12, Black});
    drawDisc(icon, {centre, centre, layout.swatch * 2.5 / 12, White});
}

}  // namespace

IconImage drawAppIcon(int size)
{
    const auto layout = std::find_if(IconLayouts.begin(), IconLayouts.end(),
                                     [size](const IconLayout& candidate) { return candidate.size == size; });
    if (layout == IconLayouts.end())
        return {};

    std::vector<Color24> swatchColors;
    for (int row = 0; row < layout->cells; ++row)
        for (int column = 0; column < layout->cells; ++column)
            swatchColors.push_back(swatchColor(row, column, layout->cells));
    const std::vector<int> cells = cellsAlongAxis(*layout);

    IconImage icon{size, std::vector<std::uint8_t>(4 * size * size)};
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const bool onSwatch = cells[y] >= 0 && cells[x] >= 0;
            const Color24 color = onSwatch ? swatchColors[cells[y] * layout->cells + cells[x]] : Black;
            std::uint8_t* pixel = &icon.rgba[4 * (y * size + x)];
            pixel[0] = static_cast<std::uint8_t>(redOf(color));
            pixel[1] = static_cast<std::uint8_t>(greenOf(color));
            pixel[2] = static_cast<std::uint8_t>(blueOf(color));
            pixel[3] = plateAlpha(x, y, *layout);
        }
    if (layout->swatch >= SmallestMarkedSwatch)
        drawMarker(icon, *layout);
    return icon;
}

std::vector<IconImage> drawAppIcons()
{
    std::vector<IconImage> icons;
    for (const int size : AppIconSizes)
        icons.push_back(drawAppIcon(size));
    return icons;
}
