/*
 * Finds what a format pads from remainders of the picture's sides, and what a palette lacks from
 * tables with one flag for each 24-bit colour. UnheldColours keeps its tables between rows, so its
 * count covers the rows passed so far. That total is what unheldColoursWarning() puts into words.
 */
#include "picture/pixels/format_warnings.h"

#include <numeric>

namespace {

constexpr std::size_t ColourCount = std::size_t{1} << 24;

std::string plural(std::uint64_t count, const std::string& noun)
{
    return std::to_string(count) + " " + noun + (count == 1 ? "" : "s");
}

}  // namespace

std::vector<std::string> layoutWarnings(const PixelFormat& format, PictureShape shape)
{
    std::vector<std::string> warnings;
    const std::string name(format.name);
    // At 100 rows, 100 % 8 is 4, so the last page ends in 8 - 4 = 4 blank rows.
    if (format.inPages() && shape.height % 8 != 0)
        warnings.push_back("is " + std::to_string(shape.height) + " rows high, not a multiple of 8: " + name +
                           " keeps pages of 8 rows, and its last page ends in " + plural(8 - shape.height % 8, "blank row"));
    // Pixels that fill whole bytes together: 8 of 1 bit, 4 of 2, 2 of 4, 2 of 12.
    const std::uint32_t group = 8 / std::gcd(std::uint32_t{format.bitsPerPixel}, 8u);
    // At 12 bits a pixel gcd(12, 8) is 4 and the group 2, so a width of 5 leaves one unused pixel;
    // at 16 bits the group is 1 and nothing is reported.
    if (!format.inPages() && shape.width % group != 0)
        warnings.push_back("is " + std::to_string(shape.width) + " pixels wide, not a multiple of " + std::to_string(group) +
                           ": " + name + " pads each row to whole bytes, " + std::to_string(strideBytes(format, shape.width)) +
                           " bytes a row with " + plural(group - shape.width % group, "unused pixel") + " at its end");
    return warnings;
}

UnheldColours::UnheldColours(std::span<const Color24> palette) : held(ColourCount), seen(ColourCount)
{
    for (const Color24 colour : palette)
        held[colour & 0xFFFFFF] = true;
}

void UnheldColours::row(const std::uint8_t* rgba, std::uint32_t width)
{
    for (std::uint32_t x = 0; x < width; ++x, rgba += 4) {
        // A fully clear pixel shows nothing of its colour; a part-clear one counts by its stored
        // colour, before any blending.
        if (rgba[3] == 0)
            continue;
        const std::size_t colour = makeColor24(rgba[0], rgba[1], rgba[2]) & 0xFFFFFF;
        if (held[colour] || seen[colour])
            continue;
        seen[colour] = true;
        ++unheld;
    }
}

std::string unheldColoursWarning(std::uint64_t count, std::size_t paletteSize)
{
    if (count == 0)
        return "";
    return "has " + plural(count, "colour") + " that the palette of " + std::to_string(paletteSize) +
           " cannot hold exactly: they are dithered or drawn in the nearest of its colours";
}
