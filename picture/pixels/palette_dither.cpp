/*
 * Turns RGBA rows into level numbers or palette indices, with tables built in the constructors so
 * that a pixel costs little more than lookups. Both mappers keep a value they can show exactly as
 * it is, and otherwise take the nearest, compare with a Bayer threshold or diffuse the error. The
 * row index and the carried errors live on between mapRow() calls, so a mapper takes one picture's
 * rows, each once, from the top down. The luminance functions serve a threshold: rows add up in a
 * histogram, from which otsuThreshold() picks the split.
 */
#include "picture/pixels/palette_dither.h"

#include "picture/pixels/channel_levels.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace {

constexpr int Unit = DiffusionRows<1>::Unit;

// Adding 127 rounds to the nearest: 100 at alpha 128 over 200 is 38200 / 255 = 149.8, which gives
// 150 where plain division would give 149.
int composite(int value, int alpha, int under)
{
    return (value * alpha + under * (255 - alpha) + 127) / 255;
}

std::array<int, 3> compositeColour(const std::uint8_t* pixel, Color24 background)
{
    const int alpha = pixel[3];
    if (alpha == 255)
        return {pixel[0], pixel[1], pixel[2]};
    return {composite(pixel[0], alpha, redOf(background)), composite(pixel[1], alpha, greenOf(background)),
            composite(pixel[2], alpha, blueOf(background))};
}

bool isDiffusion(PaletteDithering dithering)
{
    return dithering == PaletteDithering::FloydSteinberg || dithering == PaletteDithering::Atkinson;
}

// A Bayer threshold in 1/128 of a gap, odd so that it never ties with a value's place.
int orderedThreshold(std::uint32_t x, std::uint32_t y)
{
    // Thresholds run over the odd numbers 1 to 127 and average 64, the middle that PaletteMapper
    // subtracts to centre its offsets.
    return 2 * bayer8(x % 8, y % 8) + 1;
}

// The wanted value of a diffused pixel, in Unit, and the 0-255 value nearest it.
int wantedValue(int value, int carried)
{
    // Clamping drops error that would push past black or white, and keeps nearestWhole() within
    // 0-255, as the table lookups that follow need.
    return std::clamp(value * Unit + carried, 0, 255 * Unit);
}
int nearestWhole(int wanted)
{
    return (wanted + Unit / 2) / Unit;
}

// Five top bits a channel, red highest, the same layout as the constructor's fill of `cells`:
// (255, 128, 7) gives 31 << 10 | 16 << 5 | 0 = 32256.
constexpr std::size_t cellIndex(int red, int green, int blue)
{
    return static_cast<std::size_t>((red >> 3) << 10 | (green >> 3) << 5 | (blue >> 3));
}

// Squared distance with green weighing most and red least. It is only compared, so no root is
// needed, and its largest value, 9 * 255 * 255, fits an int.
int weightedDistance(int red, int green, int blue, Color24 colour)
{
    const int dr = red - redOf(colour);
    const int dg = green - greenOf(colour);
    const int db = blue - blueOf(colour);
    return 2 * dr * dr + 4 * dg * dg + 3 * db * db;
}

}  // namespace

LevelMapper::LevelMapper(const LevelChoices& choices, std::uint32_t width)
    : choices(choices), highest((1 << choices.bits) - 1), width(width), errors(isDiffusion(choices.dithering) ? width : 0)
{
    if (choices.bits < 1 || choices.bits > 8)
        throw std::invalid_argument("levels take 1 to 8 bits");
    for (int level = 0; level <= highest; ++level)
        widened[level] = widenChannel(static_cast<unsigned>(level), choices.bits);
    // `below` only climbs as the values rise, so one pass finds the highest level not above each
    // value; this relies on `widened` ascending.
    int below = 0;
    for (int value = 0; value < 256; ++value) {
        const int rounded = static_cast<int>(quantiseChannel(static_cast<std::uint32_t>(value), choices.bits, WordRounding::Nearest));
        exactLevel[value] = static_cast<std::int16_t>(widened[rounded] == value ? rounded : -1);
        // With one bit the caller's threshold decides instead of rounding, and a value equal to it
        // falls to level 0.
        nearestLevel[value] = static_cast<std::uint8_t>(choices.bits == 1 ? (value > choices.threshold ? 1 : 0) : rounded);
        while (below < highest && widened[below + 1] <= value)
            ++below;
        levelBelow[value] = static_cast<std::uint8_t>(below);
        const int place = (value - widened[below]) * 128;
        // How far the value stands into its gap, in 1/128. Between levels at 85 and 170, value 100
        // gives (15 * 128 - 1) / 85 = 22, which reaches the 11 thresholds from 1 to 21, so 11 of
        // 64 places take the upper level. The -1 lies under every threshold, so the highest level
        // is never stepped past.
        orderedPlace[value] = below == highest || place == 0 ? -1 : (place - 1) / (widened[below + 1] - widened[below]);
    }
}

int LevelMapper::valueOf(const std::uint8_t* pixel) const
{
    if (choices.source == LevelSource::Alpha)
        return pixel[3];
    const std::array<int, 3> colour = compositeColour(pixel, choices.background);
    return static_cast<int>(luminance(colour[0], colour[1], colour[2]));
}

void LevelMapper::put(std::uint32_t* levels, std::uint32_t x, int level) const
{
    // Inversion happens only on storing, so thresholds and diffused errors work on levels as they
    // were before it.
    levels[x] = static_cast<std::uint32_t>(choices.invert ? highest - level : level);
}

void LevelMapper::mapRow(const std::uint8_t* rgba, std::uint32_t* levels)
{
    if (isDiffusion(choices.dithering)) {
        diffuseRow(choices.dithering == PaletteDithering::Atkinson, errors, rowIndex,
                   [&](std::uint32_t x, const int* carried) -> std::optional<std::array<int, 1>> {
                       const int value = valueOf(rgba + std::size_t{x} * 4);
                       // A value that is exactly a level ignores the error carried into it and
                       // passes none on, so flat areas of that value stay free of dither dots.
                       if (exactLevel[value] >= 0) {
                           put(levels, x, exactLevel[value]);
                           return std::nullopt;
                       }
                       const int wanted = wantedValue(value, carried[0]);
                       const int level = nearestLevel[nearestWhole(wanted)];
                       put(levels, x, level);
                       // The error is measured from the clamped wanted value. With one bit,
                       // threshold 127 and level 1 at 255, value 100 with 30 carried wants 130,
                       // takes level 1 and hands on -125, in Unit.
                       return std::array<int, 1>{wanted - widened[level] * Unit};
                   });
        ++rowIndex;
        return;
    }
    for (std::uint32_t x = 0; x < width; ++x) {
        const int value = valueOf(rgba + std::size_t{x} * 4);
        if (exactLevel[value] >= 0)
            put(levels, x, exactLevel[value]);
        else if (choices.dithering == PaletteDithering::None)
            put(levels, x, nearestLevel[value]);
        else
            put(levels, x, levelBelow[value] + (orderedPlace[value] >= orderedThreshold(x, rowIndex) ? 1 : 0));
    }
    ++rowIndex;
}

PaletteMapper::PaletteMapper(std::span<const Color24> colours, PaletteDithering dithering, Color24 background, std::uint32_t width)
    : palette(colours.begin(), colours.end()), dithering(dithering), background(background), width(width),
      errors(isDiffusion(dithering) ? width : 0)
{
    if (palette.empty() || palette.size() > 256)
        throw std::invalid_argument("a palette holds 1 to 256 colours");
    // About one palette step a channel: the whole range for 2 to 7 colours, less for more.
    const int perChannel = static_cast<int>(std::lround(std::cbrt(static_cast<double>(palette.size()))));
    // 16 colours have a cube root of about 2.5, rounded to 3, so the spread is 255 / 2 = 127; 256
    // colours give 6 and 255 / 5 = 51. The max() avoids dividing by zero when the root rounds to
    // 1.
    orderedSpread = 255 / std::max(1, perChannel - 1);

    cells.resize(32 * 32 * 32);
    for (int red = 0; red < 32; ++red)
        for (int green = 0; green < 32; ++green)
            for (int blue = 0; blue < 32; ++blue) {
                // Each cell is judged by its centre, so its eight values a channel share one
                // index, an approximation near the border between two palette colours. The strict
                // comparison leaves a tie with the lower index.
                std::uint32_t best = 0;
                int bestDistance = weightedDistance(red * 8 + 4, green * 8 + 4, blue * 8 + 4, palette[0]);
                for (std::uint32_t index = 1; index < palette.size(); ++index) {
                    const int distance = weightedDistance(red * 8 + 4, green * 8 + 4, blue * 8 + 4, palette[index]);
                    if (distance < bestDistance) {
                        best = index;
                        bestDistance = distance;
                    }
                }
                cells[static_cast<std::size_t>(red << 10 | green << 5 | blue)] = static_cast<std::uint16_t>(best);
            }
    // The flag is set after the fill above, whose assignment would wipe it. It shares the entry
    // with the index, which is read back through & 0xFF.
    for (std::uint32_t index = 0; index < palette.size(); ++index) {
        exactColours.emplace_back(palette[index], index);
        cells[cellIndex(redOf(palette[index]), greenOf(palette[index]), blueOf(palette[index]))] |= HoldsColour;
    }
    // A colour listed twice maps to its first index.
    std::stable_sort(exactColours.begin(), exactColours.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    // unique() keeps the first entry of each run of equals, and the stable sort has left the
    // lowest index there.
    exactColours.erase(std::unique(exactColours.begin(), exactColours.end(), [](const auto& a, const auto& b) { return a.first == b.first; }),
                       exactColours.end());
}

PaletteMapper::Channels PaletteMapper::colourOf(const std::uint8_t* pixel) const
{
    return compositeColour(pixel, background);
}

std::uint16_t PaletteMapper::cellOf(const Channels& colour) const
{
    return cells[cellIndex(colour[0], colour[1], colour[2])];
}

std::optional<std::uint32_t> PaletteMapper::exactIndex(const Channels& colour, std::uint16_t cell) const
{
    // An unflagged cell holds no palette colour, which spares most lookups in such cells the
    // binary search.
    if (!(cell & HoldsColour))
        return std::nullopt;
    const Color24 wanted = makeColor24(colour[0], colour[1], colour[2]);
    const auto found = std::lower_bound(exactColours.begin(), exactColours.end(), wanted,
                                        [](const auto& entry, Color24 value) { return entry.first < value; });
    if (found == exactColours.end() || found->first != wanted)
        return std::nullopt;
    return found->second;
}

// The exact search comes first because one cell can hold two palette colours. With (8,8,8) and
// (15,15,15) the centre (12,12,12) is nearer the second, so the table alone would give (8,8,8) the
// wrong index.
std::uint32_t PaletteMapper::nearest(Color24 colour) const
{
    const Channels channels{redOf(colour), greenOf(colour), blueOf(colour)};
    const std::uint16_t cell = cellOf(channels);
    return exactIndex(channels, cell).value_or(cell & 0xFF);
}

void PaletteMapper::mapRow(const std::uint8_t* rgba, std::uint32_t* indices)
{
    if (isDiffusion(dithering)) {
        diffuseRow(dithering == PaletteDithering::Atkinson, errors, rowIndex, [&](std::uint32_t x, const int* carried) -> std::optional<std::array<int, 3>> {
            const Channels colour = colourOf(rgba + std::size_t{x} * 4);
            if (const std::optional<std::uint32_t> exact = exactIndex(colour, cellOf(colour))) {
                indices[x] = *exact;
                return std::nullopt;
            }
            Channels wanted{};
            Channels whole{};
            for (int channel = 0; channel < 3; ++channel) {
                wanted[channel] = wantedValue(colour[channel], carried[channel]);
                whole[channel] = nearestWhole(wanted[channel]);
            }
            // The table alone picks the index here. Any inexactness of its cell goes into the
            // error below, which is taken from the colour actually chosen.
            const std::uint32_t index = cellOf(whole) & 0xFF;
            indices[x] = index;
            const Color24 chosen = palette[index];
            return std::array<int, 3>{wanted[0] - redOf(chosen) * Unit, wanted[1] - greenOf(chosen) * Unit,
                                      wanted[2] - blueOf(chosen) * Unit};
        });
        ++rowIndex;
        return;
    }
    for (std::uint32_t x = 0; x < width; ++x) {
        Channels colour = colourOf(rgba + std::size_t{x} * 4);
        const std::uint16_t cell = cellOf(colour);
        if (const std::optional<std::uint32_t> exact = exactIndex(colour, cell)) {
            indices[x] = *exact;
            continue;
        }
        if (dithering == PaletteDithering::None) {
            indices[x] = cell & 0xFF;
            continue;
        }
        // One offset serves all three channels. With a spread of 127 it runs from -62 to 62, and
        // subtracting it makes a high threshold favour darker colours, as in LevelMapper.
        const int offset = (orderedThreshold(x, rowIndex) - 64) * orderedSpread / 128;
        for (int& channel : colour)
            channel = std::clamp(channel - offset, 0, 255);
        indices[x] = cellOf(colour) & 0xFF;
    }
    ++rowIndex;
}

// Adds to the counts already there, so the histogram must start at zero and can gather a whole
// picture row by row.
void addLuminanceRow(const std::uint8_t* rgba, std::uint32_t width, Color24 background, std::array<std::uint64_t, 256>& histogram)
{
    for (std::uint32_t x = 0; x < width; ++x) {
        const std::array<int, 3> colour = compositeColour(rgba + std::size_t{x} * 4, background);
        ++histogram[luminance(colour[0], colour[1], colour[2])];
    }
}

void luminanceRow(const std::uint8_t* rgba, std::uint32_t width, Color24 background, std::uint8_t* luminances)
{
    for (std::uint32_t x = 0; x < width; ++x) {
        const std::array<int, 3> colour = compositeColour(rgba + std::size_t{x} * 4, background);
        luminances[x] = static_cast<std::uint8_t>(luminance(colour[0], colour[1], colour[2]));
    }
}

// Tries each split into values up to `value` and values above it, and keeps the one with the
// largest product of both counts and the squared gap between their means. Running sums give both
// means in one pass.
int otsuThreshold(const std::array<std::uint64_t, 256>& histogram)
{
    double total = 0;
    double sumAll = 0;
    for (int value = 0; value < 256; ++value) {
        total += static_cast<double>(histogram[value]);
        sumAll += value * static_cast<double>(histogram[value]);
    }
    double below = 0;
    double sumBelow = 0;
    double best = -1;
    int firstBest = -1;
    int lastBest = -1;
    for (int value = 0; value < 255; ++value) {
        below += static_cast<double>(histogram[value]);
        sumBelow += value * static_cast<double>(histogram[value]);
        const double above = total - below;
        // A split with an empty side has no mean there and would divide by zero.
        if (below == 0 || above == 0)
            continue;
        const double gap = sumBelow / below - (sumAll - sumBelow) / above;
        const double between = below * above * gap * gap;
        if (between > best) {
            best = between;
            firstBest = lastBest = value;
        } else if (between == best) {
            // Empty bins between two groups score alike, so the middle of the tie is taken: with
            // pixels only at 10 and 20, splits 10 to 19 tie and the result is 14.
            lastBest = value;
        }
    }
    // No split had pixels on both sides: the histogram is empty or holds a single luminance.
    if (firstBest < 0)
        return MiddleThreshold;
    return (firstBest + lastBest) / 2;
}
