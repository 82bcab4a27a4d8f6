// How a display takes its pixels: one descriptor a format (each channel's bits and place in
// the pixel's value, bits a pixel, byte order, which pixel of a byte comes first, rows or
// pages), the table of the formats we write, and the sizes computed from a descriptor.
// Pure: it converts no colour and packs no byte (channel_levels.h and row_encoder.h do).
#pragma once

#include "picture/decode/picture_rows.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

// How the bytes of a pixel wider than a byte are stored.
enum class ByteOrder : std::uint8_t {
    BigEndian,      // the most significant byte first, as a panel takes it over SPI
    LittleEndian,   // the least significant first, as LVGL and framebuf keep it in memory
};

// Which pixel of a byte holding several takes its most significant bits.
enum class PixelOrder : std::uint8_t {
    FirstInHighBits,   // 1 bit: the leftmost pixel in bit 7
    FirstInLowBits,    // 1 bit: the leftmost pixel in bit 0
};

enum class PixelLayout : std::uint8_t {
    Rows,           // each row its own whole bytes, left to right
    PagesBit0Top,   // 1 bit: each byte a column of 8 rows, bit 0 the top one
    PagesBit7Top,   // 1 bit: the same with bit 7 the top one
};

// A channel's bits in the pixel's value: red of RGB565 has 5 bits at shift 11. No bits, absent.
struct PixelChannel {
    std::uint8_t bits = 0;
    std::uint8_t shift = 0;
    constexpr bool present() const { return bits > 0; }
    constexpr std::uint32_t mask() const { return ((std::uint32_t{1} << bits) - 1) << shift; }
};

// LVGL 9 has no code for this format (LV_COLOR_FORMAT_UNKNOWN).
inline constexpr std::uint8_t NoLvgl9Code = 0;

struct PixelFormat {
    std::string_view name;
    std::uint8_t bitsPerPixel = 0;
    PixelChannel red;
    PixelChannel green;
    PixelChannel blue;
    PixelChannel alpha;
    PixelChannel grey;
    PixelChannel index;   // into a palette
    ByteOrder byteOrder = ByteOrder::BigEndian;
    PixelOrder pixelOrder = PixelOrder::FirstInHighBits;
    PixelLayout layout = PixelLayout::Rows;
    std::uint8_t lvgl9Code = NoLvgl9Code;   // lv_color_format_t
    std::string_view framebufName;          // MicroPython's framebuf constant, or ""

    constexpr bool isIndexed() const { return index.present(); }
    constexpr std::uint32_t paletteColours() const { return isIndexed() ? std::uint32_t{1} << index.bits : 0; }
    constexpr bool hasAlpha() const { return alpha.present(); }
    constexpr bool inPages() const { return layout != PixelLayout::Rows; }
    constexpr bool wholeBytes() const { return bitsPerPixel % 8 == 0; }
};

// RGB565 in either byte order: the words the forms have always written, whose text stays as it was.
constexpr bool isRgb565(const PixelFormat& format)
{
    return format.name.starts_with("rgb565");
}

// The formats, each as the library or panel that takes it stores it.
std::span<const PixelFormat> pixelFormats();

// The format called `name` ("rgb565be"), or null.
const PixelFormat* findPixelFormat(std::string_view name);

// Bytes of one row, or of one page of 8 rows: (width * bits + 7) / 8, width for pages.
// At most 2^37, so it needs no check of its own.
std::uint64_t strideBytes(const PixelFormat& format, std::uint32_t width);

// Strides in the picture: its height, or for pages its height rounded up to 8, over 8.
std::uint32_t strideCount(const PixelFormat& format, std::uint32_t height);

// Bytes of the whole picture, or nothing when they pass `maxBytes`.
std::optional<std::uint64_t> pictureBytes(const PixelFormat& format, PictureShape shape, std::uint64_t maxBytes);

// Why the picture cannot be held in this format within `maxBytes`, or "".
std::string pictureBytesProblem(const PixelFormat& format, PictureShape shape, std::uint64_t maxBytes);
