// Rows of 8-bit RGBA into rows of RGB565 words as the panel takes them: alpha composited over
// a background, kept as its own plane, or turned into a key colour; then rounded or truncated,
// with or without dithering, red or blue in the top bits. Pure; byte order is the output's.
#pragma once

#include "colour/color24.h"
#include "colour/rgb565.h"

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

// In every mode a pixel whose colour is a word's widened colour comes out as that word.
enum class Dithering {
    None,
    Ordered,     // an 8x8 Bayer threshold between the two levels around each channel's value
    Diffusion,   // Floyd-Steinberg on a serpentine scan, against the chosen word widened back
};

struct ColourChoices {
    WordRounding rounding = WordRounding::Nearest;
    bool blueFirst = false;            // blue in bits 11-15, red in 0-4
    Dithering dithering = Dithering::None;
    Color24 background = 0;            // under every pixel that is not fully opaque
    bool keepAlpha = false;            // the colour left as it is and its alpha handed on
    std::optional<Color24> key;        // the word of pixels with alpha below half
};

// A pixel's word without dithering: exactly the picker's word for that colour.
int pixelWord(Color24 colour, WordRounding rounding, bool blueFirst);

class RowConverter {
public:
    RowConverter(const ColourChoices& choices, std::uint32_t width);

    // One row, top to bottom in turn: `width` words, and `width` alpha bytes when kept.
    void convert(const std::uint8_t* rgba, std::uint16_t* words, std::uint8_t* alpha);

    // How many opaque pixels came out with the key's word, so a display would hide them.
    std::uint64_t keyCollisions() const { return collisions; }

private:
    using Channels = std::array<int, 3>;
    Channels colourOf(const std::uint8_t* pixel) const;
    std::uint16_t pack(const Channels& levels) const;
    std::uint16_t orderedWord(const Channels& colour, std::uint32_t x) const;
    void diffuseRow(const std::uint8_t* rgba, std::uint16_t* words);

    ColourChoices choices;
    std::uint32_t width;
    std::uint32_t rowIndex = 0;
    int keyWord = -1;
    std::uint64_t collisions = 0;
    // Diffusion: errors carried into this row and the next, in 1/4096 of a level step's unit,
    // one entry of margin on each side so the scan needs no edge tests.
    std::vector<int> thisRowError;
    std::vector<int> nextRowError;
    std::vector<bool> transparent;
};
