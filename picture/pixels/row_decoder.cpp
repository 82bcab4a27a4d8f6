/*
 * Turns packed display bytes back into pixel values, and those values into RGBA for viewing.
 * decodeRows checks the length, grows the vector and takes each row through the page layout or the
 * row layouts, where the bits a pixel select the sub-byte, 12-bit or whole-byte loop. showValues
 * is the second stage: it finds a colour for each value from the palette, the grey channel or red,
 * green and blue. The stages share no state, so the caller holds the values between them.
 */
#include "picture/pixels/row_decoder.h"

#include "colour/rgb565.h"

#include <stdexcept>
#include <string>

namespace {

using Byte = std::uint8_t;

const Byte* bytesOf(std::string_view bytes)
{
    return reinterpret_cast<const Byte*>(bytes.data());
}

// A row of 1, 2 or 4-bit pixels, several a byte.
void decodeSubByte(const PixelFormat& format, const Byte* row, std::uint32_t width, std::uint32_t* out)
{
    const unsigned bits = format.bitsPerPixel;
    const unsigned perByte = 8 / bits;
    const unsigned mask = (1u << bits) - 1;
    const bool firstHigh = format.pixelOrder == PixelOrder::FirstInHighBits;
    for (std::uint32_t x = 0; x < width; ++x) {
        const unsigned k = x % perByte;
        // The shifts bind tighter than the &, so the field is moved down before it is masked. With
        // 2 bits a pixel, x = 5 is k = 1 of byte 1: it shifts by 8 - 2 * 2 = 4 when the first
        // pixel is high, by 2 when it is low.
        out[x] = row[x / perByte] >> (firstHigh ? 8 - bits * (k + 1) : bits * k) & mask;
    }
}

// AB CD EF -> 0xABC, 0xDEF.
void decode12(const Byte* row, std::uint32_t width, std::uint32_t* out)
{
    for (std::uint32_t x = 0; x < width; ++x) {
        // Two pixels share three bytes, so x = 2 and x = 3 both start at byte 3. An even pixel
        // reads only the first two of them, so the last pixel of an odd width needs no third byte.
        const Byte* pair = row + x / 2 * 3;
        out[x] = x % 2 == 0 ? std::uint32_t{pair[0]} << 4 | pair[1] >> 4 : (pair[1] & 0xFu) << 8 | pair[2];
    }
}

void decodeWhole(const PixelFormat& format, const Byte* row, std::uint32_t width, std::uint32_t* out)
{
    const unsigned size = format.bitsPerPixel / 8;
    const bool big = format.byteOrder == ByteOrder::BigEndian;
    for (std::uint32_t x = 0; x < width; ++x) {
        std::uint32_t value = 0;
        // The bytes 12 34 give 0x1234 big-endian (shifts 8 and 0) and 0x3412 little-endian; a
        // single byte shifts by 0 either way.
        for (unsigned b = 0; b < size; ++b)
            value |= std::uint32_t{row[x * size + b]} << (big ? 8 * (size - 1 - b) : 8 * b);
        out[x] = value;
    }
}

void decodeRow(const PixelFormat& format, const Byte* row, std::uint32_t width, std::uint32_t* out)
{
    switch (format.bitsPerPixel) {
    case 1: case 2: case 4: return decodeSubByte(format, row, width, out);
    case 12: return decode12(row, width, out);
    case 8: case 16: case 24: case 32: return decodeWhole(format, row, width, out);
    default: throw std::invalid_argument("no packing for " + std::to_string(format.bitsPerPixel) + " bits a pixel");
    }
}

// Row y of a picture in pages: byte x of page y / 8 holds column x, row y in its bit y % 8
// (or 7 - y % 8).
void decodePageRow(const PixelFormat& format, const Byte* bytes, std::uint32_t width, std::uint32_t y, std::uint32_t* out)
{
    // Found from the start of the whole buffer, at `width` bytes a page: y = 10 lies in page 1, in
    // bit 2 or, counted from the other end, bit 5.
    const Byte* page = bytes + std::size_t{y / 8} * width;
    const unsigned bit = format.layout == PixelLayout::PagesBit0Top ? y % 8 : 7 - y % 8;
    for (std::uint32_t x = 0; x < width; ++x)
        out[x] = page[x] >> bit & 1;
}

int channelOf(std::uint32_t value, PixelChannel channel)
{
    return widenChannel((value & channel.mask()) >> channel.shift, channel.bits);
}

Color24 colourOf(const PixelFormat& format, std::uint32_t value, const PanelColours& colours)
{
    if (format.isIndexed()) {
        if (value < colours.palette.size())
            return colours.palette[value];
        const int level = channelOf(value, format.index);
        return makeColor24(level, level, level);
    }
    if (format.grey.present()) {
        const int level = channelOf(value, format.grey);
        return makeColor24(level, level, level);
    }
    // With no index, grey or red the value carries no colour of its own, so only alpha can tell
    // its pixels apart.
    if (!format.red.present())
        return makeColor24(0, 0, 0);
    return makeColor24(channelOf(value, format.red), channelOf(value, format.green), channelOf(value, format.blue));
}

}  // namespace

void decodeRows(const PixelFormat& format, std::string_view bytes, std::uint32_t width, std::uint32_t rows,
                std::vector<std::uint32_t>& values)
{
    const std::size_t stride = strideBytes(format, width);
    // Checked before the vector grows, so too short a buffer throws with `values` untouched.
    if (bytes.size() < stride * strideCount(format, rows))
        throw std::invalid_argument("fewer bytes than " + std::to_string(rows) + " rows of " + std::string(format.name) + " take");
    const std::size_t start = values.size();
    values.resize(start + std::size_t{width} * rows);
    // Taken after the resize, which may move the storage; values already there stay in front.
    std::uint32_t* out = values.data() + start;
    for (std::uint32_t y = 0; y < rows; ++y, out += width) {
        if (format.inPages())
            decodePageRow(format, bytesOf(bytes), width, y, out);
        else
            decodeRow(format, bytesOf(bytes) + y * stride, width, out);
    }
}

void showValues(const PixelFormat& format, std::span<const std::uint32_t> values, const PanelColours& colours,
                std::uint8_t* rgba)
{
    for (const std::uint32_t value : values) {
        const Color24 colour = colourOf(format, value, colours);
        rgba[0] = static_cast<std::uint8_t>(colours.blueFirst ? blueOf(colour) : redOf(colour));
        rgba[1] = static_cast<std::uint8_t>(greenOf(colour));
        rgba[2] = static_cast<std::uint8_t>(colours.blueFirst ? redOf(colour) : blueOf(colour));
        rgba[3] = static_cast<std::uint8_t>(format.hasAlpha() ? channelOf(value, format.alpha) : 255);
        rgba += 4;
    }
}

std::vector<Color24> coloursByCode(std::span<const PanelColour> colours, int codeBits)
{
    // Three code bits give 8 entries. A code past the end is dropped, and of two colours with one
    // code the later wins.
    std::vector<Color24> byCode(std::size_t{1} << codeBits, makeColor24(0, 0, 0));
    for (const PanelColour& colour : colours)
        if (colour.code < byCode.size())
            byCode[colour.code] = colour.shown;
    return byCode;
}
