// Rows of 8-bit RGBA into rows of pixel values in a colour format's channels (RGB565's words):
// alpha composited over a background, kept as its own plane, or turned into a key colour;
// then each channel rounded or truncated to its bits, with or without dithering, red and blue
// where the format puts them or swapped. Pure; packing the values into bytes is row_encoder's.
#pragma once

#include "colour/color24.h"
#include "colour/rgb565.h"
#include "picture/pixels/pixel_format.h"

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

// In every mode a pixel whose colour is a value's widened colour comes out as that value.
enum class Dithering {
    None,
    Ordered,     // an 8x8 Bayer threshold between the two levels around each channel's value
    Diffusion,   // Floyd-Steinberg on a serpentine scan, against the chosen word widened back
};

struct ColourChoices {
    WordRounding rounding = WordRounding::Nearest;
    bool blueFirst = false;            // blue where the format puts red, and red where blue
    Dithering dithering = Dithering::None;
    Color24 background = 0;            // under every pixel that is not fully opaque
    bool keepAlpha = false;            // the colour left as it is and its alpha handed on
    std::optional<Color24> key;        // the word of pixels with alpha below half
};

// A pixel's word without dithering: exactly the picker's word for that colour.
int pixelWord(Color24 colour, WordRounding rounding, bool blueFirst);

// Converts into a format of red, green and blue channels of 1 to 8 bits each.
class RowConverter {
public:
    RowConverter(const ColourChoices& choices, const PixelFormat& format, std::uint32_t width);

    // One row, top to bottom in turn: `width` values, and `width` alpha bytes when kept.
    void convert(const std::uint8_t* rgba, std::uint32_t* values, std::uint8_t* alpha);

    // How many opaque pixels came out with the key's value, so a display would hide them.
    std::uint64_t keyCollisions() const { return collisions; }

private:
    using Channels = std::array<int, 3>;
    // A channel's 256 values each to its level, or to its level already in place in the value.
    using Levels = std::array<std::uint8_t, 256>;
    using Fields = std::array<std::uint32_t, 256>;

    Channels colourOf(const std::uint8_t* pixel) const;
    bool heldExactly(const Channels& colour) const;
    std::uint32_t nearestValue(const Channels& colour) const;
    int levelAtOrBelow(int value, int channel) const;
    int orderedLevel(int value, int channel, int threshold) const;
    void plainRow(const std::uint8_t* rgba, std::uint32_t* values) const;
    void orderedRow(const std::uint8_t* rgba, std::uint32_t* values) const;
    void diffuseRow(const std::uint8_t* rgba, std::uint32_t* values);

    ColourChoices choices;
    std::array<PixelChannel, 3> channels;   // red, green, blue: their bits and places
    std::array<int, 3> highest;             // each channel's top level
    std::array<Levels, 3> nearest;          // each channel's undithered level
    std::array<std::array<int, 256>, 3> widened;   // each channel's level back in 0-255
    std::array<std::array<int, 256>, 3> nearestWidened;   // each value's nearest level widened back
    std::array<Fields, 3> fields;           // nearest, shifted into place
    // Ordered: each Bayer cell's level of each channel's values, cell y * 8 + x.
    std::vector<std::array<Levels, 3>> orderedLevels;
    std::uint32_t width;
    std::uint32_t rowIndex = 0;
    std::int64_t keyValue = -1;
    std::uint64_t collisions = 0;
    // Diffusion: errors carried into this row and the next, in 1/4096 of a level step's unit,
    // one entry of margin on each side so the scan needs no edge tests.
    std::vector<int> thisRowError;
    std::vector<int> nextRowError;
    std::vector<std::uint8_t> transparent;   // the key's pixels of this row
};
