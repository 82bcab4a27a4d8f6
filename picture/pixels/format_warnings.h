// What a format does to a picture that its user had better hear before the panel shows it:
// a page layout padding the last page, rows padded to whole bytes, colours a palette cannot
// hold exactly. Pure: it reads the format's description and the picture's colours.
#pragma once

#include "colour/color24.h"
#include "picture/pixels/pixel_format.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

// The warnings for a picture of this shape in this format, each a sentence without the
// picture's name (the caller puts it in front); none when its rows and pages come out full.
std::vector<std::string> layoutWarnings(const PixelFormat& format, PictureShape shape);

// Counts the distinct colours of the opaque and part-clear pixels that are not in a palette.
class UnheldColours {
public:
    explicit UnheldColours(std::span<const Color24> palette);
    void row(const std::uint8_t* rgba, std::uint32_t width);
    std::uint64_t count() const { return unheld; }

private:
    std::vector<bool> held;   // by 24-bit colour
    std::vector<bool> seen;
    std::uint64_t unheld = 0;
};

// The warning for `count` colours a palette of `paletteSize` cannot hold, or "" for none.
std::string unheldColoursWarning(std::uint64_t count, std::size_t paletteSize);
