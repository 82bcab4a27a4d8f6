#include "picture/forms/presets.h"

#include "picture/forms/form_text.h"
#include "picture/forms/form_traits.h"

#include <algorithm>
#include <array>
#include <stdexcept>

namespace {

using enum OutputForm;

// A preset of one pixel format in one form, with nothing else fixed.
constexpr Preset preset(std::string_view name, std::string_view library, std::string_view call, std::string_view pixels,
                        OutputForm form)
{
    Preset row;
    row.name = name;
    row.library = library;
    row.call = call;
    row.pixels = pixels;
    row.form = form;
    return row;
}

constexpr Preset withAlphaPlane(Preset row)
{
    row.alphaPlane = true;
    return row;
}

constexpr Preset inColours(Preset row, std::string_view palette)
{
    row.palette = palette;
    return row;
}

// Each call as its library's source reads the memory it is given:
// - Adafruit GFX (Adafruit_GFX.cpp): drawBitmap reads rows of (w + 7) / 8 bytes, the leftmost
//   pixel in bit 7 (b & 0x80, then b <<= 1); drawXBitmap the same rows with the leftmost pixel
//   in bit 0 (b & 0x01, then b >>= 1); drawGrayscaleBitmap one byte a pixel; drawRGBBitmap one
//   uint16_t word a pixel, with an optional mask of drawBitmap's rows.
// - u8g2 (csrc/u8g2_bitmap.c): drawXBM reads XBM rows, (w + 7) / 8 bytes, bit 0 leftmost.
// - SSD1306, SH1106 (their datasheets' GDDRAM): pages of 8 rows, a byte a column, bit 0 on top,
//   as Adafruit_SSD1306's getBuffer() and u8g2's full buffer hold them: 128x64 is 1024 bytes.
// - MicroPython (extmod/modframebuf.c): each framebuf format's own packing.
// - TFT_eSPI (TFT_eSPI.cpp, Extensions/Sprite.cpp): pushImage takes color565() words; an 8-bit
//   sprite RGB332 bytes; a 4-bit sprite two pixels a byte, the left one in the high nibble,
//   its colours looked up in the 16 RGB565 words given to createPalette().
// - LovyanGFX (lgfx/v1/misc/colortype.hpp): rgb332_t, red in bits 5-7, blue in bits 0-1.
// - LVGL 9 (src/draw/lv_image_dsc.h, src/misc/lv_color.h): an lv_image_dsc_t of each
//   lv_color_format_t, written by the lvgl9 forms.
// - GxEPD2 (GxEPD2_3C.h): drawImage(black, colour, ...) takes two planes of drawBitmap's rows.
// - Waveshare's ACeP and Spectra 6 drivers: the panel's 4-bit colour codes, two pixels a byte.
// - ILI9488 over SPI (its datasheet, COLMOD 0x66): three bytes a pixel, each channel's 6 bits
//   at the top of its byte.
constexpr auto Presets = std::to_array<Preset>({
    preset("adafruit-drawBitmap", "Adafruit GFX", "drawBitmap(x, y, bitmap, w, h, color)", "mono-hlsb", Bytes),
    preset("adafruit-drawXBitmap", "Adafruit GFX", "drawXBitmap(x, y, bitmap, w, h, color)", "mono-hmsb", Bytes),
    preset("adafruit-drawGrayscaleBitmap", "Adafruit GFX", "drawGrayscaleBitmap(x, y, bitmap, w, h)", "grey8", Bytes),
    preset("adafruit-drawRGBBitmap", "Adafruit GFX", "drawRGBBitmap(x, y, bitmap, w, h), with --mask drawRGBBitmap(x, y, bitmap, mask, w, h)",
           "rgb565be", C),
    preset("u8g2-drawXBM", "u8g2", "u8g2.drawXBM(x, y, w, h, bitmap)", "mono-hmsb", Bytes),
    preset("ssd1306-buffer", "SSD1306, SH1106", "the controller's page RAM: memcpy(display.getBuffer(), data, sizeof data)",
           "mono-vlsb", Bytes),
    preset("micropython-MONO_VLSB", "MicroPython", "framebuf.FrameBuffer(bytearray(DATA), WIDTH, HEIGHT, framebuf.MONO_VLSB)",
           "mono-vlsb", MicroPython),
    preset("micropython-MONO_HLSB", "MicroPython", "framebuf.FrameBuffer(bytearray(DATA), WIDTH, HEIGHT, framebuf.MONO_HLSB)",
           "mono-hlsb", MicroPython),
    preset("micropython-MONO_HMSB", "MicroPython", "framebuf.FrameBuffer(bytearray(DATA), WIDTH, HEIGHT, framebuf.MONO_HMSB)",
           "mono-hmsb", MicroPython),
    preset("micropython-GS2_HMSB", "MicroPython", "framebuf.FrameBuffer(bytearray(DATA), WIDTH, HEIGHT, framebuf.GS2_HMSB)",
           "grey2", MicroPython),
    preset("micropython-GS4_HMSB", "MicroPython", "framebuf.FrameBuffer(bytearray(DATA), WIDTH, HEIGHT, framebuf.GS4_HMSB)",
           "grey4", MicroPython),
    preset("micropython-GS8", "MicroPython", "framebuf.FrameBuffer(bytearray(DATA), WIDTH, HEIGHT, framebuf.GS8)",
           "grey8", MicroPython),
    preset("micropython-RGB565", "MicroPython", "framebuf.FrameBuffer(bytearray(DATA), WIDTH, HEIGHT, framebuf.RGB565)",
           "rgb565le", MicroPython),
    preset("tft_espi-pushImage", "TFT_eSPI", "tft.setSwapBytes(true); tft.pushImage(x, y, w, h, data)", "rgb565be", C),
    preset("tft_espi-sprite8", "TFT_eSPI", "spr.setColorDepth(8); spr.pushImage(x, y, w, h, data)", "rgb332", Bytes),
    preset("tft_espi-sprite4", "TFT_eSPI", "spr.setColorDepth(4); spr.createPalette(NAME_palette); spr.pushImage(x, y, w, h, data)",
           "i4", Bytes),
    preset("lovyangfx-rgb332", "LovyanGFX", "lcd.pushImage(x, y, w, h, (const lgfx::rgb332_t*)data)", "rgb332", Bytes),
    preset("lvgl9-I1", "LVGL 9", "lv_image_set_src(img, &NAME): LV_COLOR_FORMAT_I1", "i1", Lvgl9),
    preset("lvgl9-I2", "LVGL 9", "lv_image_set_src(img, &NAME): LV_COLOR_FORMAT_I2", "i2", Lvgl9),
    preset("lvgl9-I4", "LVGL 9", "lv_image_set_src(img, &NAME): LV_COLOR_FORMAT_I4", "i4", Lvgl9),
    preset("lvgl9-I8", "LVGL 9", "lv_image_set_src(img, &NAME): LV_COLOR_FORMAT_I8", "i8", Lvgl9),
    preset("lvgl9-A1", "LVGL 9", "lv_image_set_src(img, &NAME): LV_COLOR_FORMAT_A1", "a1", Lvgl9),
    preset("lvgl9-A2", "LVGL 9", "lv_image_set_src(img, &NAME): LV_COLOR_FORMAT_A2", "a2", Lvgl9),
    preset("lvgl9-A4", "LVGL 9", "lv_image_set_src(img, &NAME): LV_COLOR_FORMAT_A4", "a4", Lvgl9),
    preset("lvgl9-A8", "LVGL 9", "lv_image_set_src(img, &NAME): LV_COLOR_FORMAT_A8", "a8", Lvgl9),
    preset("lvgl9-L8", "LVGL 9", "lv_image_set_src(img, &NAME): LV_COLOR_FORMAT_L8", "grey8", Lvgl9),
    preset("lvgl9-RGB565", "LVGL 9", "lv_image_set_src(img, &NAME): LV_COLOR_FORMAT_RGB565", "rgb565le", Lvgl9),
    preset("lvgl9-RGB565_SWAPPED", "LVGL 9", "lv_image_set_src(img, &NAME): LV_COLOR_FORMAT_RGB565_SWAPPED", "rgb565be", Lvgl9),
    withAlphaPlane(preset("lvgl9-RGB565A8", "LVGL 9", "lv_image_set_src(img, &NAME): LV_COLOR_FORMAT_RGB565A8",
           "rgb565le", Lvgl9)),
    preset("lvgl9-ARGB8565", "LVGL 9", "lv_image_set_src(img, &NAME): LV_COLOR_FORMAT_ARGB8565", "argb8565le", Lvgl9),
    preset("lvgl9-RGB888", "LVGL 9", "lv_image_set_src(img, &NAME): LV_COLOR_FORMAT_RGB888", "rgb888le", Lvgl9),
    preset("lvgl9-XRGB8888", "LVGL 9", "lv_image_set_src(img, &NAME): LV_COLOR_FORMAT_XRGB8888", "xrgb8888le", Lvgl9),
    preset("lvgl9-ARGB8888", "LVGL 9", "lv_image_set_src(img, &NAME): LV_COLOR_FORMAT_ARGB8888", "argb8888le", Lvgl9),
    inColours(preset("gxepd2-3colour", "GxEPD2", "display.drawImage(NAME, NAME_colour, x, y, w, h)",
           "mono-hlsb", Bytes), "bwr"),
    inColours(preset("epaper-acep7", "7-colour ACeP e-paper", "the panel's frame: its 4-bit colour codes, two pixels a byte",
           "epaper4", Bytes), "acep7"),
    inColours(preset("epaper-spectra6", "Spectra 6 e-paper", "the panel's frame: its 4-bit colour codes, two pixels a byte",
           "epaper4", Bytes), "spectra6"),
    preset("ili9488-rgb666", "ILI9488 over SPI", "pixel data after COLMOD 0x66: three bytes a pixel", "rgb666", Bytes),
});

// A preset's data in a header or a raw file serves every library that takes the bytes.
constexpr std::array<OutputForm, 3> PlainForms = {C, Bytes, Raw};

}  // namespace

std::span<const Preset> presets()
{
    return Presets;
}

const Preset* findPreset(std::string_view name)
{
    const auto found = std::find_if(Presets.begin(), Presets.end(), [&](const Preset& preset) { return preset.name == name; });
    return found == Presets.end() ? nullptr : &*found;
}

const PixelFormat& presetPixels(const Preset& preset)
{
    const PixelFormat* format = findPixelFormat(preset.pixels);
    if (format == nullptr)
        throw std::logic_error("a preset of a pixel format without its row");
    return *format;
}

bool presetAllows(const Preset& preset, OutputForm form)
{
    return form == preset.form || std::ranges::find(PlainForms, form) != PlainForms.end() ||
           (preset.form == Lvgl9 && form == Lvgl9Bin);
}

std::string presetFormsText(const Preset& preset)
{
    std::vector<std::string> names;
    for (const FormTraits& traits : formTraits())
        if (presetAllows(preset, traits.form))
            names.emplace_back(traits.name);
    return listInWords(names);
}

std::string presetListText()
{
    std::size_t nameWidth = 0;
    for (const Preset& preset : Presets)
        nameWidth = std::max(nameWidth, preset.name.size());
    std::string text;
    for (const Preset& preset : Presets) {
        text += preset.name;
        text.append(nameWidth + 2 - preset.name.size(), ' ');
        text += std::string(preset.library) + ": " + std::string(preset.call);
        if (&preset != &Presets.back())
            text += "\n";
    }
    return text;
}

std::string presetNamesText(std::size_t lineWidth)
{
    std::string text;
    std::size_t lineStart = 0;
    for (const Preset& preset : Presets) {
        const bool last = &preset == &Presets.back();
        const std::string item = std::string(preset.name) + (last ? "." : ",");
        if (text.size() > lineStart && text.size() - lineStart + 1 + item.size() > lineWidth) {
            text += "\n";
            lineStart = text.size();
        } else if (text.size() > lineStart) {
            text += " ";
        }
        text += item;
    }
    return text;
}
