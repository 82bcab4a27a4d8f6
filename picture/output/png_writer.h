// Writes an RGBA picture as a PNG through libpng, one row at a time, into a byte output:
// the preview of a conversion and the picture made from raw RGB565 words.
#pragma once

#include "picture/decode/picture_rows.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

// PNG's own limit: a width or height fits 31 bits.
inline constexpr std::uint32_t PngMostPixelsASide = 0x7FFFFFFF;

class PngRowWriter {
public:
    PngRowWriter(PictureShape shape, std::function<void(std::string_view)> output);
    ~PngRowWriter();
    PngRowWriter(const PngRowWriter&) = delete;
    PngRowWriter& operator=(const PngRowWriter&) = delete;

    void row(const std::uint8_t* rgba);   // shape.width * 4 bytes
    std::string finish();                 // "" or what libpng refused

private:
    struct State;
    std::unique_ptr<State> state;
};

// The colour a word shows on the panel, with `alpha`, as four RGBA bytes at `pixel`.
void widenWord(std::uint16_t word, bool blueFirst, std::uint8_t alpha, std::uint8_t* pixel);
