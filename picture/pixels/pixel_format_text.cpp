/*
 * Builds a format's description from its descriptor alone: what a value holds, then how pixels lie
 * in bytes, then the libraries that have a name or code for it, parted by semicolons. The list
 * puts the same summary after each format's name and depth.
 */
#include "picture/pixels/pixel_format_text.h"

namespace {

std::string valueText(const PixelFormat& format)
{
    // The order of the tests decides: index, then grey, then no red, which leaves alpha; what
    // remains is described as red, green and blue.
    if (format.isIndexed())
        return std::to_string(format.index.bits) + "-bit palette index";
    if (format.grey.present())
        return format.bitsPerPixel == 1 ? "1-bit mono" : std::to_string(format.grey.bits) + "-bit grey";
    if (!format.red.present())
        return std::to_string(format.alpha.bits) + "-bit alpha only";
    std::string text = format.hasAlpha() ? "alpha " + std::to_string(format.alpha.bits) + ", " : "";
    return text + "red " + std::to_string(format.red.bits) + ", green " + std::to_string(format.green.bits) + ", blue " +
           std::to_string(format.blue.bits);
}

std::string layoutText(const PixelFormat& format)
{
    switch (format.layout) {
    case PixelLayout::PagesBit0Top:
        return "pages of 8 rows, bit 0 on top";
    case PixelLayout::PagesBit7Top:
        return "pages of 8 rows, bit 7 on top";
    case PixelLayout::Rows:
        break;
    }
    // Only row layouts get here. Pixel order is told below 8 bits, byte order only for depths that
    // none of these tests catches, such as 16.
    if (format.bitsPerPixel < 8)
        return std::string("rows, the first pixel in the ") +
               (format.pixelOrder == PixelOrder::FirstInHighBits ? "high bits" : "low bits");
    if (format.bitsPerPixel == 8)
        return "rows, a byte a pixel";
    if (format.bitsPerPixel == 12)
        return "rows, two pixels in three bytes";
    return std::string("rows, ") + (format.byteOrder == ByteOrder::BigEndian ? "high byte first" : "low byte first");
}

}  // namespace

std::string pixelFormatSummary(const PixelFormat& format)
{
    std::string text = valueText(format) + "; " + layoutText(format);
    if (!format.framebufName.empty())
        text += "; framebuf." + std::string(format.framebufName);
    if (format.lvgl9Code != NoLvgl9Code)
        text += "; LVGL 9";
    return text;
}

std::string pixelFormatList()
{
    std::string text;
    for (const PixelFormat& format : pixelFormats()) {
        std::string name(format.name);
        // Pads the name to 12 characters, and would cut a longer one. The depth then fills four:
        // "8" and three spaces, or "16" and two.
        name.resize(12, ' ');
        text += name + std::to_string(format.bitsPerPixel) + (format.bitsPerPixel < 10 ? "   " : "  ") + pixelFormatSummary(format) + "\n";
    }
    return text;
}
