/*
 * Reads a raw dump and hands a PNG of it to the byte output, either in one stated format or as a
 * contact sheet of the formats its size fits. The single picture is streamed: one stride is read,
 * decoded to values, coloured to RGBA and passed on as rows. The sheet needs the whole dump in
 * memory first, because its length picks the formats. Problems come back as text, and some show
 * only after PNG bytes have gone out, so output received alongside a problem is not a whole
 * picture.
 */
#include "picture/output/raw_dump.h"

#include "picture/pixels/byte_order_check.h"
#include "picture/decode/picture_budget.h"
#include "picture/output/contact_sheet.h"
#include "picture/output/png_writer.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <optional>
#include <sys/stat.h>
#include <vector>

namespace {

// `lowFirst` is the order the words were just read in, so the advice names the opposite one.
std::string byteOrderWarning(bool lowFirst)
{
    return lowFirst ? "neighbouring pixels come out far closer read high byte first, as --format raw writes words: "
                      "try without --swap"
                    : "neighbouring pixels come out far closer read low byte first, as a little-endian machine's "
                      "memory holds words (/dev/fb0, a microcontroller's RAM): try --swap";
}

std::string sizeText(PictureShape shape)
{
    return std::to_string(shape.width) + "x" + std::to_string(shape.height);
}

// "WxH words", as RGB565 dumps have always been called, or "WxH in FORMAT".
std::string pictureText(PictureShape shape, const PixelFormat& format)
{
    return sizeText(shape) + (isRgb565(format) ? " words" : " in " + std::string(format.name));
}

// For a read that came up short: the stream's error flag tells a failing device from a dump that
// simply ended. It relies on errno still being that of the read, so call it straight after.
std::string readProblem(std::FILE* dump)
{
    return std::ferror(dump) ? std::string("cannot be read: ") + std::strerror(errno) : "is truncated";
}

// A regular file's length, or nothing for a pipe or device; "" or why it cannot be told.
std::string fileLength(std::FILE* dump, std::optional<std::uint64_t>& length)
{
    struct stat status {};
    if (fstat(fileno(dump), &status) != 0)
        return std::string("cannot be read: ") + std::strerror(errno);
    // Only a regular file's st_size counts its contents; for a pipe `length` stays empty and the
    // size is found out by reading.
    if (S_ISREG(status.st_mode))
        length = static_cast<std::uint64_t>(status.st_size);
    return "";
}

// "" or why the dump was refused.
std::string dumpToPng(std::FILE* dump, PictureShape shape, const PixelFormat& format, const PanelColours& colours,
                      const ByteOutput& output, std::optional<ByteOrderCheck>& order)
{
    // Whole strides are counted, so the padding rows in a paged format's last page belong to the
    // expected length.
    const std::uint64_t needed = strideBytes(format, shape.width) * strideCount(format, shape.height);
    std::optional<std::uint64_t> length;
    if (std::string problem = fileLength(dump, length); !problem.empty())
        return problem;
    // Settled before the PNG writer exists, so a regular file of the wrong length is refused with
    // nothing written.
    if (length && *length != needed)
        return "holds " + std::to_string(*length) + " bytes; " + pictureText(shape, format) + " take " + std::to_string(needed);
    PngRowWriter png(shape, output);
    std::string stride(strideBytes(format, shape.width), '\0');
    std::vector<std::uint32_t> values;
    std::vector<std::uint8_t> rgba;
    // `y` moves on by the rows a stride holds: a paged picture 20 rows high takes three strides,
    // of 8, 8 and 4 rows.
    for (std::uint32_t y = 0; y < shape.height;) {
        if (std::fread(stride.data(), 1, stride.size(), dump) != stride.size())
            return readProblem(dump);
        // The check is given the bytes as stored, before decoding applies the format's own order.
        if (order)
            order->row(reinterpret_cast<const std::uint8_t*>(stride.data()), shape.width);
        // The last page of a picture whose height is not a multiple of 8 holds padding rows.
        const std::uint32_t rows = format.inPages() ? std::min<std::uint32_t>(8, shape.height - y) : 1;
        values.clear();
        decodeRows(format, stride, shape.width, rows, values);
        rgba.resize(values.size() * 4);
        showValues(format, values, colours, rgba.data());
        for (std::uint32_t row = 0; row < rows; ++row)
            png.row(rgba.data() + std::size_t{row} * shape.width * 4);
        y += rows;
    }
    // A pipe had no length to compare, so one byte past the last stride is what shows it holds too
    // much.
    if (std::fgetc(dump) != EOF)
        return "holds more than " + pictureText(shape, format);
    // Rows after a libpng error are skipped silently; that error surfaces here.
    return png.finish();
}

// The whole dump, when it holds no more than `most` bytes.
std::string readWhole(std::FILE* dump, std::uint64_t most, std::string& bytes)
{
    std::vector<char> buffer(64 * 1024);
    // The size is tested before appending, so `bytes` never passes `most` and an endless pipe is
    // given up on. With `most` at 153600, two full reads make 131072 and a third full one is
    // refused.
    while (std::size_t got = std::fread(buffer.data(), 1, buffer.size(), dump)) {
        if (bytes.size() + got > most)
            return "holds more than " + std::to_string(most) + " bytes, more than any format's picture of this size";
        bytes.append(buffer.data(), got);
    }
    // fread gives 0 both at the end and on an error, and only the error is a problem here; whether
    // the length fits is the caller's question.
    return std::ferror(dump) ? readProblem(dump) : "";
}

}  // namespace

const PixelFormat& rawWordsFormat(bool lowFirst)
{
    // Both names must be known to findPixelFormat(), since its result is dereferenced without a
    // test.
    return *findPixelFormat(lowFirst ? "rgb565le" : "rgb565be");
}

RawConversion convertRawToPng(std::FILE* dump, PictureShape shape, const PixelFormat& format, const PanelColours& colours,
                              const ByteOutput& output)
{
    std::optional<ByteOrderCheck> order;
    // Only RGB565 dumps get the byte order check; for other formats `order` stays empty and no
    // warning can follow.
    if (isRgb565(format))
        order.emplace(format.byteOrder == ByteOrder::LittleEndian);
    RawConversion result;
    result.problem = dumpToPng(dump, shape, format, colours, output, order);
    // The comparison is asked for only after every row has passed through it, and a refused dump
    // gets its problem alone.
    if (result.problem.empty() && order && order->otherOrderFarSmoother())
        result.warning = byteOrderWarning(format.byteOrder == ByteOrder::LittleEndian);
    return result;
}

RawConversion drawRawContactSheet(std::FILE* dump, PictureShape shape, std::uint64_t maxPixels, const ByteOutput& output)
{
    // The largest size any format needs for this shape bounds how much is read into memory.
    std::uint64_t most = 0;
    for (const PixelFormat& format : pixelFormats())
        most = std::max(most, strideBytes(format, shape.width) * strideCount(format, shape.height));
    std::string bytes;
    RawConversion result;
    if ((result.problem = readWhole(dump, most, bytes)); !result.problem.empty())
        return result;
    // Formats are matched by the exact byte count, so a dump cut short may find none, or fit a
    // smaller format.
    const std::vector<const PixelFormat*> formats = formatsOfSize(shape, bytes.size());
    if (formats.empty()) {
        result.problem = "holds " + std::to_string(bytes.size()) + " bytes, which no format takes for a " + sizeText(shape) + " picture";
        return result;
    }
    // The sheet is held whole: its tiles' pixels together stay within --max-pixels.
    if (std::uint64_t{shape.width} * shape.height * formats.size() > maxPixels) {
        // For 320x240 tiles (76800 pixels each) and a limit of 1000000, 13 tiles pass with 998400
        // and 14 are refused with 1075200.
        result.problem = "makes a contact sheet of " + std::to_string(formats.size()) + " tiles of " + sizeText(shape) +
                         ", more than --max-pixels " + std::to_string(maxPixels) + " pixels";
        return result;
    }
    const ContactSheet sheet = drawContactSheet(bytes, shape, formats);
    // The PNG takes the sheet's own shape, not that of one tile, and the row offsets below must
    // use the same width.
    PngRowWriter png(sheet.shape, output);
    for (std::uint32_t y = 0; y < sheet.shape.height; ++y)
        png.row(sheet.rgba.data() + std::size_t{y} * sheet.shape.width * 4);
    result.problem = png.finish();
    return result;
}

// The side limit comes first, then the pixel count, multiplied in 64 bits: 70000x70000 is
// 4900000000, which would wrap in 32. What holding the picture takes is asked last.
std::string rawSizeProblem(PictureShape shape, std::uint64_t maxPixels)
{
    const std::string size = std::to_string(shape.width) + "x" + std::to_string(shape.height);
    if (shape.width > PngMostPixelsASide || shape.height > PngMostPixelsASide)
        return size + " is more than a PNG holds (" + std::to_string(PngMostPixelsASide) + " pixels a side)";
    if (std::uint64_t{shape.width} * shape.height > maxPixels)
        return size + " is more than --max-pixels " + std::to_string(maxPixels) + " pixels";
    return holdingProblem(shape, {}, maxPixels);
}

// Each number must fill its whole side of the first 'x'. "320x240x2" fails because the height
// stops at the second 'x', "x240" because the width has no digits, and 4294967296 because it does
// not fit 32 bits.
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
