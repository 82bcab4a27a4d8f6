#include "picture/pixel_format.h"

#include <algorithm>
#include <array>

namespace {

constexpr PixelChannel bitsAt(int bits, int shift)
{
    return {static_cast<std::uint8_t>(bits), static_cast<std::uint8_t>(shift)};
}

// A format of `bits` a pixel, its channels filled in by the helpers below.
constexpr PixelFormat named(std::string_view name, int bits)
{
    PixelFormat format;
    format.name = name;
    format.bitsPerPixel = static_cast<std::uint8_t>(bits);
    return format;
}

constexpr PixelFormat grey(std::string_view name, int bits, PixelOrder order, std::uint8_t lvgl9, std::string_view framebuf)
{
    PixelFormat format = named(name, bits);
    format.grey = bitsAt(bits, 0);
    format.pixelOrder = order;
    format.lvgl9Code = lvgl9;
    format.framebufName = framebuf;
    return format;
}

constexpr PixelFormat monoPages(std::string_view name, PixelLayout layout, std::string_view framebuf)
{
    PixelFormat format = grey(name, 1, PixelOrder::FirstInHighBits, NoLvgl9Code, framebuf);
    format.layout = layout;
    return format;
}

constexpr PixelFormat indexed(std::string_view name, int bits, std::uint8_t lvgl9)
{
    PixelFormat format = named(name, bits);
    format.index = bitsAt(bits, 0);
    format.lvgl9Code = lvgl9;
    return format;
}

constexpr PixelFormat alphaOnly(std::string_view name, int bits, std::uint8_t lvgl9)
{
    PixelFormat format = named(name, bits);
    format.alpha = bitsAt(bits, 0);
    format.lvgl9Code = lvgl9;
    return format;
}

// Red, green and blue of `bits` each at `shifts`, with `alphaBits` at the top of the pixel.
constexpr PixelFormat trueColour(std::string_view name, int bitsPerPixel, std::array<int, 3> bits, std::array<int, 3> shifts,
                                 ByteOrder order, std::uint8_t lvgl9, int alphaBits = 0)
{
    PixelFormat format = named(name, bitsPerPixel);
    format.red = bitsAt(bits[0], shifts[0]);
    format.green = bitsAt(bits[1], shifts[1]);
    format.blue = bitsAt(bits[2], shifts[2]);
    if (alphaBits != 0)
        format.alpha = bitsAt(alphaBits, bitsPerPixel - alphaBits);
    format.byteOrder = order;
    format.lvgl9Code = lvgl9;
    return format;
}

constexpr auto Formats = std::to_array<PixelFormat>({
    // MicroPython's framebuf (extmod/modframebuf.c): MONO_VLSB is the page memory of the
    // SSD1306 and SH1106; MONO_HLSB has the leftmost pixel in bit 7, MONO_HMSB in bit 0,
    // GS2_HMSB in bits 0-1, GS4_HMSB in bits 4-7.
    monoPages("mono-vlsb", PixelLayout::PagesBit0Top, "MONO_VLSB"),
    // Page memory the other way up, for controllers wired with the top row in bit 7.
    monoPages("mono-vmsb", PixelLayout::PagesBit7Top, ""),
    grey("mono-hlsb", 1, PixelOrder::FirstInHighBits, NoLvgl9Code, "MONO_HLSB"),
    grey("mono-hmsb", 1, PixelOrder::FirstInLowBits, NoLvgl9Code, "MONO_HMSB"),
    grey("grey2", 2, PixelOrder::FirstInLowBits, NoLvgl9Code, "GS2_HMSB"),
    grey("grey4", 4, PixelOrder::FirstInHighBits, NoLvgl9Code, "GS4_HMSB"),
    // LVGL 9 (src/misc/lv_color.h, lv_color_format_t): L8 0x06, I1-I8 0x07-0x0A, A1-A8
    // 0x0B-0x0E, RGB888 0x0F, ARGB8888 0x10, XRGB8888 0x11, RGB565 0x12, ARGB8565 0x13,
    // RGB565_SWAPPED 0x1B; a pixel's bytes little-endian, the first of several pixels in a
    // byte in its high bits (scripts/LVGLImage.py packs them so).
    grey("grey8", 8, PixelOrder::FirstInHighBits, 0x06, "GS8"),
    indexed("i1", 1, 0x07),
    indexed("i2", 2, 0x08),
    indexed("i4", 4, 0x09),
    indexed("i8", 8, 0x0A),
    alphaOnly("a1", 1, 0x0B),
    alphaOnly("a2", 2, 0x0C),
    alphaOnly("a4", 4, 0x0D),
    alphaOnly("a8", 8, 0x0E),
    // ffmpeg's rgb8 (libavutil/pixdesc.c): red in bits 5-7, green 2-4, blue 0-1.
    trueColour("rgb332", 8, {3, 3, 2}, {5, 2, 0}, ByteOrder::BigEndian, NoLvgl9Code),
    // framebuf.RGB565 is the port's own word order: little-endian on every port we meet.
    trueColour("rgb565be", 16, {5, 6, 5}, {11, 5, 0}, ByteOrder::BigEndian, 0x1B),
    trueColour("rgb565le", 16, {5, 6, 5}, {11, 5, 0}, ByteOrder::LittleEndian, 0x12),
    // ILI9488 over SPI (18 bits a pixel, COLMOD 0x66): each channel's 6 bits at the top of its byte.
    trueColour("rgb666", 24, {6, 6, 6}, {18, 10, 2}, ByteOrder::BigEndian, NoLvgl9Code),
    // Bytes R, G, B as a panel takes them (ffmpeg's rgb24), and B, G, R as LVGL keeps them.
    trueColour("rgb888be", 24, {8, 8, 8}, {16, 8, 0}, ByteOrder::BigEndian, NoLvgl9Code),
    trueColour("rgb888le", 24, {8, 8, 8}, {16, 8, 0}, ByteOrder::LittleEndian, 0x0F),
    trueColour("xrgb8888le", 32, {8, 8, 8}, {16, 8, 0}, ByteOrder::LittleEndian, 0x11),
    trueColour("argb8888le", 32, {8, 8, 8}, {16, 8, 0}, ByteOrder::LittleEndian, 0x10, 8),
    // An RGB565 word, then its alpha byte.
    trueColour("argb8565le", 24, {5, 6, 5}, {11, 5, 0}, ByteOrder::LittleEndian, 0x13, 8),
    // MIPI DCS 12 bits a pixel (COLMOD 0x03, as the ST7735 and ILI9341 take it): two pixels
    // in three bytes, R1G1 B1R2 G2B2.
    trueColour("rgb444", 12, {4, 4, 4}, {8, 4, 0}, ByteOrder::BigEndian, NoLvgl9Code),
    // The colour codes of Waveshare's 7-colour (ACeP) and Spectra 6 e-paper panels, two
    // pixels a byte, the first in the high nibble; the palette is the panel's own.
    indexed("epaper4", 4, NoLvgl9Code),
});

}  // namespace

std::span<const PixelFormat> pixelFormats()
{
    return Formats;
}

const PixelFormat* findPixelFormat(std::string_view name)
{
    const auto found = std::find_if(Formats.begin(), Formats.end(), [&](const PixelFormat& format) { return format.name == name; });
    return found == Formats.end() ? nullptr : &*found;
}

std::uint64_t strideBytes(const PixelFormat& format, std::uint32_t width)
{
    if (format.inPages())
        return width;
    return (std::uint64_t{width} * format.bitsPerPixel + 7) / 8;
}

std::uint32_t strideCount(const PixelFormat& format, std::uint32_t height)
{
    if (format.inPages())
        return height / 8 + (height % 8 != 0 ? 1 : 0);
    return height;
}

std::optional<std::uint64_t> pictureBytes(const PixelFormat& format, PictureShape shape, std::uint64_t maxBytes)
{
    const std::uint64_t stride = strideBytes(format, shape.width);
    const std::uint32_t strides = strideCount(format, shape.height);
    if (strides != 0 && stride > maxBytes / strides)
        return std::nullopt;
    return stride * strides;
}

std::string pictureBytesProblem(const PixelFormat& format, PictureShape shape, std::uint64_t maxBytes)
{
    if (pictureBytes(format, shape, maxBytes))
        return "";
    return "is " + std::to_string(shape.width) + "x" + std::to_string(shape.height) + ", more than " + std::to_string(maxBytes) +
           " bytes in " + std::string(format.name);
}
