#include "picture/decode/picture_budget.h"

#include <algorithm>

namespace {

constexpr std::uint64_t BytesPerPixel = 4;
// Every buffer of one row on its way, a byte count for each pixel of the width: the decoder's
// RGBA row, libpng's row and the one before it at up to 8 bytes a pixel, the converter's
// words, alpha and dithering errors, the preview's row and libpng's two for writing it.
constexpr std::uint64_t RowBytesPerPixel = 64;
constexpr std::uint64_t MiB = 1024 * 1024;
// A small --max-pixels still leaves the rows of a wide picture and the libraries' buffers room.
constexpr std::uint64_t LeastBudget = 64 * MiB;

std::string sizeText(PictureShape shape)
{
    return std::to_string(shape.width) + "x" + std::to_string(shape.height);
}

// A product or sum that stops at the largest value: --max-pixels may be as large as 2^64 - 1.
std::uint64_t times(std::uint64_t a, std::uint64_t b)
{
    std::uint64_t product = 0;
    return __builtin_mul_overflow(a, b, &product) ? UINT64_MAX : product;
}

std::uint64_t plus(std::uint64_t a, std::uint64_t b)
{
    std::uint64_t sum = 0;
    return __builtin_add_overflow(a, b, &sum) ? UINT64_MAX : sum;
}

std::string mibText(std::uint64_t bytes)
{
    return std::to_string((bytes + MiB - 1) / MiB) + " MiB";
}

}  // namespace

std::uint64_t memoryBudget(std::uint64_t maxPixels)
{
    return std::max(times(maxPixels, 2 * BytesPerPixel), LeastBudget);
}

std::string shapeProblem(PictureShape shape, std::uint64_t maxPixels)
{
    if (shape.width == 0 || shape.height == 0)
        return "has zero size (" + sizeText(shape) + ")";
    const std::uint64_t pixels = std::uint64_t{shape.width} * shape.height;
    if (pixels > maxPixels)
        return "claims " + sizeText(shape) + " pixels, more than --max-pixels " + std::to_string(maxPixels);
    return "";
}

std::string holdingProblem(PictureShape shape, Holding holding, std::uint64_t maxPixels)
{
    if (std::string problem = shapeProblem(shape, maxPixels); !problem.empty())
        return problem;
    const std::uint64_t pixels = std::uint64_t{shape.width} * shape.height;
    const std::uint64_t needed =
        plus(plus(times(times(holding.canvases, pixels), BytesPerPixel), holding.bytes), shape.width * RowBytesPerPixel);
    return memoryProblem(needed, "to read its " + sizeText(shape) + " pixels", maxPixels);
}

std::string memoryProblem(std::uint64_t bytes, const std::string& forWhat, std::uint64_t maxPixels)
{
    const std::uint64_t budget = memoryBudget(maxPixels);
    if (bytes > budget)
        return "needs " + mibText(bytes) + " at once " + forWhat + ", more than the " + mibText(budget) + " --max-pixels " +
               std::to_string(maxPixels) + " allows";
    return "";
}

std::string framesProblem(PictureShape shape, std::uint64_t frames, std::uint64_t maxPixels)
{
    const std::uint64_t pixels = std::uint64_t{shape.width} * shape.height;
    if (times(frames, pixels) > maxPixels)
        return "has " + std::to_string(frames) + " or more frames of " + sizeText(shape) + ", more than --max-pixels " +
               std::to_string(maxPixels) + " pixels in all";
    return "";
}
