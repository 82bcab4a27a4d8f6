/*
 * Finds the orientation in a JPEG's EXIF data and undoes it on a stream of RGBA rows. The parser
 * walks from the TIFF header to its first directory and falls back to 1 on anything malformed.
 * With orientation 1 the sink passes each call straight on; otherwise rows pile up in pixels and
 * the next sink hears nothing until end(). The calls must come as begin, one row per stored line,
 * then end, which indexes the full stored area.
 */
#include "picture/decode/orientation.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr std::uint16_t OrientationTag = 0x0112;

// Offsets count from the TIFF header, not the segment. u16 and u32 check no bounds, so the range
// must be proved first.
struct TiffReader {
    const std::uint8_t* data;
    std::size_t size;
    bool littleEndian;

    // Subtracting instead of adding keeps a huge offset from the file from wrapping past the
    // check.
    bool has(std::size_t offset, std::size_t count) const { return offset <= size && count <= size - offset; }
    unsigned u16(std::size_t offset) const
    {
        return littleEndian ? data[offset] | data[offset + 1] << 8 : data[offset] << 8 | data[offset + 1];
    }
    std::uint32_t u32(std::size_t offset) const
    {
        const std::uint32_t low = u16(offset + (littleEndian ? 0 : 2));
        const std::uint32_t high = u16(offset + (littleEndian ? 2 : 0));
        return high << 16 | low;
    }
};

}  // namespace

int exifOrientation(const std::uint8_t* segment, std::size_t size)
{
    constexpr char Signature[] = {'E', 'x', 'i', 'f', 0, 0};
    // The 8 extra bytes are the TIFF header, which covers the fixed reads up to u32(4).
    if (size < sizeof Signature + 8 || std::memcmp(segment, Signature, sizeof Signature) != 0)
        return 1;
    const std::uint8_t* tiff = segment + sizeof Signature;
    TiffReader reader{tiff, size - sizeof Signature, tiff[0] == 'I'};
    if ((tiff[0] != 'I' && tiff[0] != 'M') || tiff[1] != tiff[0] || reader.u16(2) != 42)
        return 1;
    const std::size_t directory = reader.u32(4);
    if (!reader.has(directory, 2))
        return 1;
    const unsigned entries = reader.u16(directory);
    for (unsigned entry = 0; entry < entries; ++entry) {
        // Entries are 12 bytes each after a 2-byte count: with the directory at 8, entry 2 starts
        // at 34.
        const std::size_t at = directory + 2 + std::size_t{entry} * 12;
        if (!reader.has(at, 12))
            return 1;
        if (reader.u16(at) != OrientationTag)
            continue;
        const unsigned value = reader.u16(at + 8);   // a SHORT sits at the start of the value field
        return value >= 1 && value <= 8 ? static_cast<int>(value) : 1;
    }
    return 1;
}

void OrientingSink::begin(PictureShape shape)
{
    stored = shape;
    if (orientation == 1) {
        next.begin(shape);
        return;
    }
    pixels.reserve(std::size_t{shape.width} * shape.height * 4);
}

// Copies the row, as decodeJpeg reuses its buffer for the next scanline.
void OrientingSink::row(const std::uint8_t* rgba)
{
    if (orientation == 1)
        next.row(rgba);
    else
        pixels.insert(pixels.end(), rgba, rgba + std::size_t{stored.width} * 4);
}

// Each shown pixel (x, y) taken from the stored one the EXIF orientation puts there.
void OrientingSink::end()
{
    if (orientation == 1) {
        next.end();
        return;
    }
    // 5 to 8 swap the axes: 4x3 stored is shown as 3x4.
    const bool sideways = orientation >= 5;
    const PictureShape shown = sideways ? PictureShape{stored.height, stored.width} : stored;
    const std::uint32_t lastX = stored.width - 1;
    const std::uint32_t lastY = stored.height - 1;
    next.begin(shown);
    std::vector<std::uint8_t> line(std::size_t{shown.width} * 4);
    for (std::uint32_t y = 0; y < shown.height; ++y) {
        for (std::uint32_t x = 0; x < shown.width; ++x) {
            std::uint32_t fromX = x;
            std::uint32_t fromY = y;
            switch (orientation) {
            case 2: fromX = lastX - x; break;
            case 3: fromX = lastX - x; fromY = lastY - y; break;
            case 4: fromY = lastY - y; break;
            case 5: fromX = y; fromY = x; break;
            // For 4x3 stored, shown (0, 0) comes from stored (0, 2), the bottom left corner.
            case 6: fromX = y; fromY = lastY - x; break;
            case 7: fromX = lastX - y; fromY = lastY - x; break;
            case 8: fromX = lastX - y; fromY = x; break;
            default: break;
            }
            const std::uint8_t* from = pixels.data() + (std::size_t{fromY} * stored.width + fromX) * 4;
            std::copy(from, from + 4, line.begin() + static_cast<std::ptrdiff_t>(x) * 4);
        }
        next.row(line.data());
    }
    next.end();
}
