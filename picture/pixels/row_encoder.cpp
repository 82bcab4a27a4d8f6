/*
 * Packs pixel values into display bytes and appends them to a string. encodeRows works out the
 * number of rows from the size of the span, makes zeroed room for all the output at once, then
 * fills it page by page or row by row. For row formats the format's description is reduced once to
 * a Packing, and packRow turns that into a loop with its pixel size and order fixed at compile
 * time. The zeroed room matters: the page loop only ORs bits in and relies on it for padding.
 */
#include "picture/pixels/row_encoder.h"

#include <algorithm>
#include <stdexcept>

namespace {

// One entry for each loop packRow can run. Byte order has no meaning for a single byte, nor pixel
// order for whole bytes, so those cases have no variants; a new entry needs a case both in
// packingOf and in packRow.
enum class Packing {
    Bits1High, Bits1Low, Bits2High, Bits2Low, Bits4High, Bits4Low,
    Bits12,
    Bytes1, Bytes2Big, Bytes2Little, Bytes3Big, Bytes3Little, Bytes4Big, Bytes4Little,
};

// How a row of a format in rows is packed.
Packing packingOf(const PixelFormat& format)
{
    const bool high = format.pixelOrder == PixelOrder::FirstInHighBits;
    const bool big = format.byteOrder == ByteOrder::BigEndian;
    switch (format.bitsPerPixel) {
    case 1: return high ? Packing::Bits1High : Packing::Bits1Low;
    case 2: return high ? Packing::Bits2High : Packing::Bits2Low;
    case 4: return high ? Packing::Bits4High : Packing::Bits4Low;
    case 8: return Packing::Bytes1;
    case 12: return Packing::Bits12;
    case 16: return big ? Packing::Bytes2Big : Packing::Bytes2Little;
    case 24: return big ? Packing::Bytes3Big : Packing::Bytes3Little;
    case 32: return big ? Packing::Bytes4Big : Packing::Bytes4Little;
    default: throw std::invalid_argument("no packing for " + std::to_string(format.bitsPerPixel) + " bits a pixel");
    }
}

// `count` pixels (at most 8 / Bits) of `Bits` each into one byte.
template <int Bits, bool FirstHigh>
std::uint8_t packedByte(const std::uint32_t* values, int count)
{
    constexpr std::uint32_t Mask = (1u << Bits) - 1;
    std::uint32_t byte = 0;
    // Values 1, 2, 3 of 2 bits give 01 10 11 00 = 0x6C with the first high, and 00 11 10 01 = 0x39
    // with the first low. The mask keeps a value's extra bits out of its neighbours, and places
    // beyond `count` stay 0.
    for (int k = 0; k < count; ++k)
        byte |= (values[k] & Mask) << (FirstHigh ? 8 - Bits * (k + 1) : Bits * k);
    return static_cast<std::uint8_t>(byte);
}

template <int Bits, bool FirstHigh>
void packSubByte(const std::uint32_t* values, std::uint32_t width, std::uint8_t* out)
{
    constexpr int PerByte = 8 / Bits;
    const std::uint32_t whole = width / PerByte;
    for (std::uint32_t i = 0; i < whole; ++i)
        out[i] = packedByte<Bits, FirstHigh>(values + i * PerByte, PerByte);
    // Ten 1-bit pixels fill one whole byte and leave two for a second. The partial byte is packed
    // apart so that nothing is read past the row's end.
    if (const int rest = static_cast<int>(width % PerByte); rest != 0)
        out[whole] = packedByte<Bits, FirstHigh>(values + whole * PerByte, rest);
}

// Indexed in std::size_t: a 32-bit x * Bytes could wrap, which keeps the loop from vectorising.
template <int Bytes, bool BigEndian>
void packBytes(const std::uint32_t* values, std::uint32_t width, std::uint8_t* out)
{
    // The shift picks the byte: 0x1234 in two bytes goes out as 12 34 big-endian and 34 12
    // little-endian. The cast drops what lies above it, so no mask is needed.
    for (std::size_t x = 0; x < width; ++x)
        for (int b = 0; b < Bytes; ++b)
            out[x * Bytes + b] = static_cast<std::uint8_t>(values[x] >> (BigEndian ? 8 * (Bytes - 1 - b) : 8 * b));
}

// 0xABC, 0xDEF -> AB CD EF; a last odd pixel takes two bytes, the low nibble 0.
void pack12(const std::uint32_t* values, std::uint32_t width, std::uint8_t* out)
{
    const std::uint32_t pairs = width / 2;
    for (std::uint32_t i = 0; i < pairs; ++i) {
        const std::uint32_t first = values[2 * i] & 0xFFF;
        // Without the mask, bits above the twelfth would pass through second >> 8 into the nibble
        // that belongs to the first pixel.
        const std::uint32_t second = values[2 * i + 1] & 0xFFF;
        out[3 * i] = static_cast<std::uint8_t>(first >> 4);
        out[3 * i + 1] = static_cast<std::uint8_t>((first & 0xF) << 4 | second >> 8);
        out[3 * i + 2] = static_cast<std::uint8_t>(second);
    }
    // Three pixels make one pair in bytes 0 to 2, and the last goes to bytes 3 and 4.
    if (width % 2 != 0) {
        const std::uint32_t last = values[width - 1] & 0xFFF;
        out[3 * pairs] = static_cast<std::uint8_t>(last >> 4);
        out[3 * pairs + 1] = static_cast<std::uint8_t>((last & 0xF) << 4);
    }
}

void packRow(Packing packing, const std::uint32_t* values, std::uint32_t width, std::uint8_t* out)
{
    switch (packing) {
    case Packing::Bits1High: return packSubByte<1, true>(values, width, out);
    case Packing::Bits1Low: return packSubByte<1, false>(values, width, out);
    case Packing::Bits2High: return packSubByte<2, true>(values, width, out);
    case Packing::Bits2Low: return packSubByte<2, false>(values, width, out);
    case Packing::Bits4High: return packSubByte<4, true>(values, width, out);
    case Packing::Bits4Low: return packSubByte<4, false>(values, width, out);
    case Packing::Bits12: return pack12(values, width, out);
    case Packing::Bytes1: return packBytes<1, true>(values, width, out);
    case Packing::Bytes2Big: return packBytes<2, true>(values, width, out);
    case Packing::Bytes2Little: return packBytes<2, false>(values, width, out);
    case Packing::Bytes3Big: return packBytes<3, true>(values, width, out);
    case Packing::Bytes3Little: return packBytes<3, false>(values, width, out);
    case Packing::Bytes4Big: return packBytes<4, true>(values, width, out);
    case Packing::Bytes4Little: return packBytes<4, false>(values, width, out);
    }
}

// Up to 8 rows into one page: byte x holds column x, row y in bit y (or 7 - y). `out` starts at 0.
void packPage(bool bit0Top, const std::uint32_t* values, std::uint32_t width, std::uint32_t rows, std::uint8_t* out)
{
    // Bits are only ever set here, never cleared, so the rows missing from a short page read as 0.
    for (std::uint32_t y = 0; y < rows; ++y) {
        const std::uint32_t shift = bit0Top ? y : 7 - y;
        const std::uint32_t* row = values + std::size_t{y} * width;
        for (std::uint32_t x = 0; x < width; ++x)
            out[x] = static_cast<std::uint8_t>(out[x] | (row[x] & 1) << shift);
    }
}

// Room for `count` more bytes at the end of `out`, zeroed for the padding and the pages' ORs.
std::uint8_t* appendZeros(std::string& out, std::size_t count)
{
    // The offset is kept rather than a pointer, since the resize may move the string. The returned
    // pointer holds only until `out` grows again.
    const std::size_t start = out.size();
    out.resize(start + count);
    return reinterpret_cast<std::uint8_t*>(out.data() + start);
}

}  // namespace

void encodeRows(const PixelFormat& format, std::span<const std::uint32_t> values, std::uint32_t width, std::string& out)
{
    // A width of 0 would divide by zero below; nothing is appended for it.
    if (width == 0)
        return;
    const auto rows = static_cast<std::uint32_t>(values.size() / width);
    const std::size_t stride = strideBytes(format, width);
    if (format.inPages()) {
        std::uint8_t* bytes = appendZeros(out, stride * strideCount(format, rows));
        // Twenty rows make pages at 0, 8 and 16, the last with min(8, 4) = 4 rows; top / 8 is the
        // page's number.
        for (std::uint32_t top = 0; top < rows; top += 8)
            packPage(format.layout == PixelLayout::PagesBit0Top, values.data() + std::size_t{top} * width, width,
                     std::min<std::uint32_t>(8, rows - top), bytes + top / 8 * stride);
        return;
    }
    // Settled before the string grows, so an unsupported pixel size throws with `out` unchanged.
    const Packing packing = packingOf(format);
    std::uint8_t* bytes = appendZeros(out, stride * rows);
    for (std::uint32_t y = 0; y < rows; ++y)
        packRow(packing, values.data() + std::size_t{y} * width, width, bytes + y * stride);
}
