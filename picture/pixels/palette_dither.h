// Rows of 8-bit RGBA into palette indices or levels, one row at a time, for the row encoder:
// a colour palette (indexed formats, e-paper colours), or grey or alpha levels of 1 to 8
// bits, without dithering, ordered (8x8 Bayer) or diffused (Floyd-Steinberg or Atkinson, on
// a serpentine scan). In every mode a pixel whose colour the palette or a level holds
// exactly comes out as it and passes no error on: a flat area or a drawn line stays clean
// amid a photo. Pixels below full alpha are composited over the background first, as
// pixel_words does. Pure.
#pragma once

#include "colour/color24.h"
#include "picture/pixels/error_diffusion.h"

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

enum class PaletteDithering {
    None,
    Ordered,          // 8x8 Bayer
    FloydSteinberg,   // 7, 3, 5, 1 sixteenths
    Atkinson,         // 1/8 to six neighbours, a quarter of the error dropped
};

// Which of a pixel's values the levels stand for.
enum class LevelSource {
    Luminance,   // BT.601 luma of the colour composited over the background (channel_levels.h)
    Alpha,       // the alpha alone, for LVGL's A1-A8 icons recoloured at run time
};

// When no threshold is given and the road has not taken the picture's histogram first (for
// otsuThreshold()): the middle, 128 and above lit.
inline constexpr int MiddleThreshold = 127;

struct LevelChoices {
    int bits = 1;                          // 1 to 8
    LevelSource source = LevelSource::Luminance;
    PaletteDithering dithering = PaletteDithering::None;
    Color24 background = 0;
    int threshold = MiddleThreshold;       // 1 bit: a value above it is level 1 (without Ordered)
    bool invert = false;                   // each level turned over: a lit OLED pixel is ink on paper
};

// Grey or alpha levels, straight from the one value: no search among colours.
class LevelMapper {
public:
    LevelMapper(const LevelChoices& choices, std::uint32_t width);

    // One row, top to bottom in turn: `width` RGBA pixels into `width` levels.
    void mapRow(const std::uint8_t* rgba, std::uint32_t* levels);

private:
    int valueOf(const std::uint8_t* pixel) const;
    void put(std::uint32_t* levels, std::uint32_t x, int level) const;

    LevelChoices choices;
    int highest;
    std::uint32_t width;
    std::uint32_t rowIndex = 0;
    // By 0-255 value, built once so a pixel costs no level arithmetic: the level holding it
    // exactly or -1, the nearest (for 1 bit, by the threshold), and for Ordered the level at
    // or below it with its place above that level, p such that it goes up when p >= the
    // Bayer threshold in 1/128 of the gap (-1 when it never does).
    std::array<std::int16_t, 256> exactLevel{};
    std::array<std::uint8_t, 256> nearestLevel{};
    std::array<std::uint8_t, 256> levelBelow{};
    std::array<int, 256> orderedPlace{};
    std::array<int, 256> widened{};   // by level
    DiffusionRows<1> errors;
};

// A colour palette of 1 to 256 colours. Nearest by squared RGB distance weighted 2, 4, 3
// (green counts most, then blue, as the eye's sensitivity runs), looked up in a 32x32x32
// table of each cell's nearest, built once: the nearest to the pixel's cell centre, within 4
// of each channel, which diffusion's carried error makes good.
class PaletteMapper {
public:
    // Throws std::invalid_argument for an empty palette or one of more than 256 colours.
    PaletteMapper(std::span<const Color24> palette, PaletteDithering dithering, Color24 background, std::uint32_t width);

    void mapRow(const std::uint8_t* rgba, std::uint32_t* indices);

    // The index the table gives a colour, as an undithered pixel takes it.
    std::uint32_t nearest(Color24 colour) const;

private:
    using Channels = std::array<int, 3>;
    Channels colourOf(const std::uint8_t* pixel) const;
    std::uint16_t cellOf(const Channels& colour) const;
    std::optional<std::uint32_t> exactIndex(const Channels& colour, std::uint16_t cell) const;

    std::vector<Color24> palette;
    PaletteDithering dithering;
    Color24 background;
    std::uint32_t width;
    std::uint32_t rowIndex = 0;
    int orderedSpread;                              // the Bayer offset's range, 0-255 units
    // Per cell of 8x8x8 colours, one load a pixel: its nearest index in the low byte, and
    // HoldsColour when a palette colour lies in the cell, which only then is looked for in
    // exactColours (sorted, the first index of each).
    static constexpr std::uint16_t HoldsColour = 0x100;
    std::vector<std::uint16_t> cells;
    std::vector<std::pair<Color24, std::uint32_t>> exactColours;
    DiffusionRows<3> errors;
};

// A picture's 256-bin luminance histogram, added to one row at a time (pixels composited over
// `background`), for otsuThreshold(): an automatic threshold needs the whole picture first.
void addLuminanceRow(const std::uint8_t* rgba, std::uint32_t width, Color24 background, std::array<std::uint64_t, 256>& histogram);

// Each pixel's luminance over `background`, one byte a pixel, as LevelMapper reads it.
void luminanceRow(const std::uint8_t* rgba, std::uint32_t width, Color24 background, std::uint8_t* luminances);

// Otsu's threshold: the value t that best splits the histogram into 0..t and t+1..255 (the
// largest between-class variance; the middle of a flat run of equal variance). MiddleThreshold
// for a histogram of one value or none.
int otsuThreshold(const std::array<std::uint64_t, 256>& histogram);
