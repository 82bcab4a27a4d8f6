// A picture on its way from a decoder to the converter: its size, then its rows one at a
// time as 8-bit RGBA, top row first (frame after frame for an animation read whole). Pure:
// it reads no file and converts no colour.
#pragma once

#include "colour/color24.h"

#include <cstdint>
#include <span>

struct PictureShape {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
};

// Receives a picture's rows as a decoder produces them, so no decoder holds the whole
// picture when its format lets it hand rows over one by one.
class RowSink {
public:
    virtual ~RowSink() = default;
    // Before begin(), from a picture with a palette of opaque colours: its colours in order.
    virtual void ownPalette(std::span<const Color24> /*colours*/) {}
    virtual void begin(PictureShape shape) = 0;
    // Before each frame of an animation read with all its frames: how long it is shown.
    virtual void frame(std::uint32_t /*milliseconds*/) {}
    virtual void row(const std::uint8_t* rgba) = 0;   // shape.width * 4 bytes
    virtual void end() = 0;
};
