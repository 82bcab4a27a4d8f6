/*
 * Streams raw 16-bit words into a PNG one row at a time, so memory use grows with the width and
 * not the height. Each row is read, shown to the byte order check, widened to RGBA and handed to
 * the PNG writer. A regular file of the wrong length is refused before any output, while a pipe's
 * wrong length shows only once rows have been written. The byte order check can only add a warning
 * to a conversion that succeeded.
 */
#include "picture/output/raw_words.h"

#include "picture/pixels/byte_order_check.h"
#include "picture/decode/picture_budget.h"
#include "picture/output/png_writer.h"

#include <cerrno>
#include <charconv>
#include <cstring>
#include <sys/stat.h>
#include <vector>

namespace {

// Takes the order the words were read in and suggests the other.
std::string byteOrderWarning(bool lowFirst)
{
    return lowFirst ? "neighbouring pixels come out far closer read high byte first, as --format raw writes words: "
                      "try without --swap"
                    : "neighbouring pixels come out far closer read low byte first, as a little-endian machine's "
                      "memory holds words (/dev/fb0, a microcontroller's RAM): try --swap";
}

// "" or why the words were refused.
std::string wordsToPng(std::FILE* words, PictureShape shape, bool lowFirst, bool blueFirst, const ByteOutput& output,
                       ByteOrderCheck& order)
{
    struct stat status {};
    if (fstat(fileno(words), &status) != 0)
        return std::string("cannot be read: ") + std::strerror(errno);
    // 320x240 words take 153600 bytes; the product is widened to 64 bits first so that large
    // shapes do not wrap.
    const std::uint64_t needed = std::uint64_t{shape.width} * shape.height * 2;
    if (S_ISREG(status.st_mode) && static_cast<std::uint64_t>(status.st_size) != needed)
        return "holds " + std::to_string(status.st_size) + " bytes; " + std::to_string(shape.width) + "x" +
               std::to_string(shape.height) + " words take " + std::to_string(needed);
    PngRowWriter png(shape, output);
    std::vector<std::uint8_t> bytes(std::size_t{shape.width} * 2);
    std::vector<std::uint8_t> rgba(std::size_t{shape.width} * 4);
    for (std::uint32_t y = 0; y < shape.height; ++y) {
        // A row is used only when complete; a short read ends the conversion before the PNG is
        // finished.
        if (std::fread(bytes.data(), 1, bytes.size(), words) != bytes.size())
            return std::ferror(words) ? std::string("cannot be read: ") + std::strerror(errno) : "is truncated";
        // The check sees the bytes in file order, and was told at construction which order they
        // are being read in.
        order.row(bytes.data(), shape.width);
        for (std::uint32_t x = 0; x < shape.width; ++x) {
            const unsigned first = bytes[x * 2];
            const unsigned second = bytes[x * 2 + 1];
            // The bytes F8 00 make F800 read high byte first and 00F8 read low byte first.
            const auto word = static_cast<std::uint16_t>(lowFirst ? second << 8 | first : first << 8 | second);
            // The words carry no alpha, so each pixel is written opaque.
            widenWord(word, blueFirst, 255, rgba.data() + std::size_t{x} * 4);
        }
        png.row(rgba.data());
    }
    // Finds surplus data in a pipe, whose length could not be compared beforehand.
    if (std::fgetc(words) != EOF)
        return "holds more than " + std::to_string(shape.width) + "x" + std::to_string(shape.height) + " words";
    // Also returns an error libpng met in an earlier row, since row() reports none itself.
    return png.finish();
}

}  // namespace

RawConversion convertRawToPng(std::FILE* words, PictureShape shape, bool lowFirst, bool blueFirst, const ByteOutput& output)
{
    ByteOrderCheck order(lowFirst);
    RawConversion result;
    result.problem = wordsToPng(words, shape, lowFirst, blueFirst, output, order);
    // Asked only after a full conversion, when the check has seen every row.
    if (result.problem.empty() && order.otherOrderFarSmoother())
        result.warning = byteOrderWarning(lowFirst);
    return result;
}

// Meant to run before conversion: the row buffers there are sized from the width without a limit
// of their own.
std::string rawSizeProblem(PictureShape shape, std::uint64_t maxPixels)
{
    const std::string size = std::to_string(shape.width) + "x" + std::to_string(shape.height);
    if (shape.width > PngMostPixelsASide || shape.height > PngMostPixelsASide)
        return size + " is more than a PNG holds (" + std::to_string(PngMostPixelsASide) + " pixels a side)";
    if (std::uint64_t{shape.width} * shape.height > maxPixels)
        return size + " is more than --max-pixels " + std::to_string(maxPixels) + " pixels";
    return holdingProblem(shape, {}, maxPixels);
}

// from_chars takes no leading space or plus sign and reports overflow, and both end pointers are
// compared so that trailing text such as "320x240px" is refused.
PictureShape parseSize(const std::string& text)
{
    const std::size_t by = text.find('x');
    if (by == std::string::npos)
        return {};
    std::uint32_t width = 0, height = 0;
    const char* end = text.data() + text.size();
    const auto [widthEnd, widthError] = std::from_chars(text.data(), text.data() + by, width);
    const auto [heightEnd, heightError] = std::from_chars(text.data() + by + 1, end, height);
    if (widthError != std::errc() || heightError != std::errc() || widthEnd != text.data() + by || heightEnd != end ||
        width == 0 || height == 0)
        return {};
    return {width, height};
}
