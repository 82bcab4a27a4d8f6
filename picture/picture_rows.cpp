/*
 * Refuses a picture with no pixels or with more than the limit.
 */
#include "picture/picture_rows.h"

std::string shapeProblem(PictureShape shape, std::uint64_t maxPixels)
{
    if (shape.width == 0 || shape.height == 0)
        return "has zero size (" + std::to_string(shape.width) + "x" + std::to_string(shape.height) + ")";
    // Widened before multiplying: 65536x65536 would wrap to 0 in 32 bits and pass.
    const std::uint64_t pixels = std::uint64_t{shape.width} * shape.height;
    if (pixels > maxPixels)
        return "claims " + std::to_string(shape.width) + "x" + std::to_string(shape.height) + " pixels, more than --max-pixels " +
               std::to_string(maxPixels);
    return "";
}
