// What the command line chose about the output's pixels beyond RGB565: the pixel format,
// the threshold and inversion of levels, the palette and its size, the dithering of levels
// and palettes, a 1-bit mask from alpha. Which format a run writes, and why a choice cannot
// go with that format or form. Pure.
#pragma once

#include "picture/forms/form_writer.h"
#include "picture/pixels/palette_dither.h"
#include "picture/pixels/pixel_format.h"
#include "picture/pixels/pixel_words.h"

#include <cstdint>
#include <optional>
#include <string>

struct PixelChoices {
    const PixelFormat* format = nullptr;   // --pixels; null: RGB565 in the form's byte order
    std::optional<int> threshold;          // --threshold; none: Otsu's over the picture
    bool invert = false;                   // --invert
    std::string palette;                   // --palette: a file of colours, or a panel's palette name
    std::uint32_t colours = 0;             // --colours: at most this many chosen; 0: the format's count
    bool atkinson = false;                 // --dither atkinson
    bool mask = false;                     // --mask: a 1-bit mask from alpha beside the colours
};

// How a format's values are made from a picture's pixels.
enum class PixelKind {
    Direct,    // red, green and blue channels (RowConverter)
    Levels,    // grey or alpha levels (LevelMapper)
    Palette,   // indices into a palette (PaletteMapper)
};

PixelKind pixelKind(const PixelFormat& format);

// Whether --palette names a panel written as two 1-bit planes (bwr, bwy), as GxEPD2's
// drawImage(black, colour, ...) takes them: each pixel's code, bit 0 in the first plane and
// bit 1 in the second.
bool inTwoPlanes(const PixelChoices& pixels);

// The format a run writes: --pixels, with --swap its other byte order; without --pixels,
// RGB565 in the form's order or the other one with --swap.
const PixelFormat& outputPixelFormat(const PixelChoices& pixels, OutputForm form, bool swapBytes);

// The same format with the other byte order, or null when it has no other.
const PixelFormat* otherByteOrder(const PixelFormat& format);

// Which of the colour flags the command line was given.
struct GivenFlags {
    bool swap = false, bgr = false, truncate = false, alpha = false, key = false, dither = false;
};

// Why these choices cannot go together, or "". Each refusal says why the flag means nothing
// for the format or the form.
std::string pixelChoicesProblem(const PixelChoices& pixels, OutputForm form, const ColourChoices& colour, GivenFlags given);
