/*
 * Builds a complete PNG in memory from RGBA pixels. The pixels become rows with a filter byte in
 * front, the rows are wrapped uncompressed in a zlib stream, and that stream is framed as a single
 * image chunk between the header and the end chunk. Two checksums are involved: Adler-32 covers
 * the unwrapped rows inside the stream, while CRC-32 covers each chunk's type and data.
 */
#include "packaging/png_encoder.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <string_view>

namespace {

constexpr std::array<std::uint8_t, 8> PngSignature = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
constexpr std::uint8_t ColourTypeRgba = 6;
// A stored block gives its length in 16 bits, so longer data has to be split.
constexpr std::size_t LargestStoredBlock = 0xFFFF;
constexpr std::uint32_t AdlerModulus = 65521;

// The CRC-32 of the PNG and zlib formats (polynomial 0xEDB88320), a byte at a time.
constexpr std::array<std::uint32_t, 256> CrcTable = [] {
    std::array<std::uint32_t, 256> table{};
    for (std::uint32_t n = 0; n < 256; ++n) {
        // Runs the eight bit steps for one byte value in advance, so that crc32 needs a single
        // lookup per byte.
        std::uint32_t c = n;
        for (int bit = 0; bit < 8; ++bit)
            c = c & 1 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        table[n] = c;
    }
    return table;
}();

std::uint32_t crc32(const std::uint8_t* bytes, std::size_t length)
{
    // Starting from all ones makes leading zero bytes count; from 0 they would leave the value
    // unchanged.
    std::uint32_t c = 0xFFFFFFFFu;
    for (std::size_t i = 0; i < length; ++i)
        c = CrcTable[(c ^ bytes[i]) & 0xFF] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

std::uint32_t adler32(const std::vector<std::uint8_t>& bytes)
{
    // Empty input gives 1, and the single byte 1 gives a = 2, b = 2, so 0x00020002. Reducing at
    // every step keeps both sums far below the 32-bit limit.
    std::uint32_t a = 1;
    std::uint32_t b = 0;
    for (const std::uint8_t byte : bytes) {
        a = (a + byte) % AdlerModulus;
        b = (b + a) % AdlerModulus;
    }
    return b << 16 | a;
}

void appendBigEndian32(std::vector<std::uint8_t>& out, std::uint32_t value)
{
    for (const int shift : {24, 16, 8, 0})
        out.push_back(static_cast<std::uint8_t>(value >> shift));
}

// Length, type, data, then the CRC over type and data.
void appendChunk(std::vector<std::uint8_t>& out, std::string_view type, const std::vector<std::uint8_t>& data)
{
    // The length counts the data alone, without type or CRC, so the end chunk writes 0.
    appendBigEndian32(out, static_cast<std::uint32_t>(data.size()));
    // An index is kept rather than a pointer because the inserts may move the vector's storage.
    const std::size_t typeStart = out.size();
    out.insert(out.end(), type.begin(), type.end());
    out.insert(out.end(), data.begin(), data.end());
    appendBigEndian32(out, crc32(&out[typeStart], out.size() - typeStart));
}

// Each row is preceded by its filter type, 0 (none).
std::vector<std::uint8_t> scanlines(int width, int height, const std::vector<std::uint8_t>& rgba)
{
    const std::size_t rowBytes = 4 * std::size_t(width);
    std::vector<std::uint8_t> lines;
    // The extra byte per row is the filter type: a 16 x 16 image takes 16 * 65 = 1040 bytes.
    lines.reserve((rowBytes + 1) * height);
    for (int y = 0; y < height; ++y) {
        lines.push_back(0);
        const auto row = rgba.begin() + y * rowBytes;
        lines.insert(lines.end(), row, row + rowBytes);
    }
    return lines;
}

// A zlib stream of stored blocks: each block has a final-flag byte, then its length and the
// length's one's complement, both little-endian.
std::vector<std::uint8_t> storedZlibStream(const std::vector<std::uint8_t>& data)
{
    std::vector<std::uint8_t> stream = {0x78, 0x01};   // deflate, 32 KiB window, check bits
    std::size_t offset = 0;
    // The body runs at least once, so empty data still yields the final block a stream must end
    // with.
    do {
        // A 256 x 256 icon has 256 * 1025 = 262400 bytes of rows: four full blocks of 65535 and a
        // final one of 260.
        const std::size_t length = std::min(LargestStoredBlock, data.size() - offset);
        const bool last = offset + length == data.size();
        stream.push_back(last ? 1 : 0);
        stream.push_back(static_cast<std::uint8_t>(length));
        stream.push_back(static_cast<std::uint8_t>(length >> 8));
        // The casts keep one byte each: length 260 (0x0104) is written as 04 01, then its
        // complement as FB FE.
        stream.push_back(static_cast<std::uint8_t>(~length));
        stream.push_back(static_cast<std::uint8_t>(~length >> 8));
        stream.insert(stream.end(), data.begin() + offset, data.begin() + offset + length);
        offset += length;
    } while (offset < data.size());
    // Unlike the block lengths, the checksum is big-endian; it covers the data without the block
    // headers.
    appendBigEndian32(stream, adler32(data));
    return stream;
}

}  // namespace

std::vector<std::uint8_t> encodePng(int width, int height, const std::vector<std::uint8_t>& rgba)
{
    std::vector<std::uint8_t> header;
    appendBigEndian32(header, static_cast<std::uint32_t>(width));
    appendBigEndian32(header, static_cast<std::uint32_t>(height));
    header.insert(header.end(), {8, ColourTypeRgba, 0, 0, 0});   // depth, colour type, deflate, no filter set, no interlace

    std::vector<std::uint8_t> png(PngSignature.begin(), PngSignature.end());
    appendChunk(png, "IHDR", header);
    appendChunk(png, "IDAT", storedZlibStream(scanlines(width, height, rgba)));
    appendChunk(png, "IEND", {});
    return png;
}
