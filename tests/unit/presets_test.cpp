// The presets of --for against what their libraries publish: LVGL 9's lv_color_format_t
// codes (src/misc/lv_color.h), MicroPython's framebuf constants, the buffer sizes the
// libraries compute, and which output forms each preset's data may go into.
#include "picture/forms/presets.h"

#include <gtest/gtest.h>

#include <string>

namespace {

const Preset& presetCalled(std::string_view name)
{
    const Preset* preset = findPreset(name);
    if (preset == nullptr)
        throw std::invalid_argument("no preset " + std::string(name));
    return *preset;
}

}  // namespace

TEST(PresetsTest, EachLvglPresetWritesTheColourFormatLvglNamesIt)
{
    struct Case { const char* preset; std::uint8_t code; bool alphaPlane; };
    const Case cases[] = {
        {"lvgl9-L8", 0x06, false},       {"lvgl9-I1", 0x07, false},     {"lvgl9-I2", 0x08, false},
        {"lvgl9-I4", 0x09, false},       {"lvgl9-I8", 0x0A, false},     {"lvgl9-A1", 0x0B, false},
        {"lvgl9-A2", 0x0C, false},       {"lvgl9-A4", 0x0D, false},     {"lvgl9-A8", 0x0E, false},
        {"lvgl9-RGB888", 0x0F, false},   {"lvgl9-ARGB8888", 0x10, false}, {"lvgl9-XRGB8888", 0x11, false},
        {"lvgl9-RGB565", 0x12, false},   {"lvgl9-ARGB8565", 0x13, false}, {"lvgl9-RGB565_SWAPPED", 0x1B, false},
        // RGB565A8 (0x14) is the RGB565 plane with an alpha plane after it.
        {"lvgl9-RGB565A8", 0x12, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.preset);
        const Preset& preset = presetCalled(c.preset);
        EXPECT_EQ(presetPixels(preset).lvgl9Code, c.code);
        EXPECT_EQ(preset.alphaPlane, c.alphaPlane);
        EXPECT_EQ(preset.form, OutputForm::Lvgl9);
    }
}

TEST(PresetsTest, EachMicroPythonPresetIsLaidOutForTheFramebufFormatItNames)
{
    for (const char* mode : {"MONO_VLSB", "MONO_HLSB", "MONO_HMSB", "GS2_HMSB", "GS4_HMSB", "GS8", "RGB565"}) {
        SCOPED_TRACE(mode);
        const Preset& preset = presetCalled("micropython-" + std::string(mode));
        EXPECT_EQ(presetPixels(preset).framebufName, mode);
        EXPECT_EQ(preset.form, OutputForm::MicroPython);
    }
}

TEST(PresetsTest, EachPresetsDataIsTheSizeItsLibrarysBufferTakes)
{
    // Adafruit GFX and u8g2: (w + 7) / 8 bytes a row; the SSD1306's RAM: w bytes a page of 8
    // rows (128x64: 1024); TFT_eSPI's 4-bit sprite: two pixels a byte; ILI9488 at 18 bits:
    // three bytes a pixel.
    struct Case { const char* preset; std::uint32_t width, height; std::uint64_t bytes; };
    const Case cases[] = {
        {"adafruit-drawBitmap", 10, 3, 6},        {"adafruit-drawXBitmap", 8, 2, 2},
        {"u8g2-drawXBM", 9, 2, 4},                {"ssd1306-buffer", 128, 64, 1024},
        {"ssd1306-buffer", 128, 32, 512},         {"micropython-MONO_VLSB", 5, 9, 10},
        {"micropython-GS2_HMSB", 5, 1, 2},        {"micropython-GS4_HMSB", 3, 2, 4},
        {"adafruit-drawGrayscaleBitmap", 3, 2, 6}, {"tft_espi-sprite8", 3, 2, 6},
        {"tft_espi-sprite4", 6, 2, 6},            {"ili9488-rgb666", 2, 2, 12},
        {"tft_espi-pushImage", 3, 2, 12},         {"epaper-acep7", 600, 448, 134400},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.preset) + " " + std::to_string(c.width) + "x" + std::to_string(c.height));
        EXPECT_EQ(pictureBytes(presetPixels(presetCalled(c.preset)), {c.width, c.height}, UINT64_MAX), c.bytes);
    }
}

TEST(PresetsTest, APresetsDataGoesIntoItsOwnFormAndThePlainOnes)
{
    struct Case { const char* preset; OutputForm form; bool allowed; };
    const Case cases[] = {
        {"lvgl9-I4", OutputForm::Lvgl9, true},         {"lvgl9-I4", OutputForm::Lvgl9Bin, true},
        {"lvgl9-I4", OutputForm::Raw, true},           {"lvgl9-I4", OutputForm::Lvgl8, false},
        {"lvgl9-I4", OutputForm::MicroPython, false},  {"micropython-GS8", OutputForm::MicroPython, true},
        {"micropython-GS8", OutputForm::Bytes, true},  {"micropython-GS8", OutputForm::Lvgl9, false},
        {"ssd1306-buffer", OutputForm::C, true},       {"ssd1306-buffer", OutputForm::MicroPython, false},
        {"ssd1306-buffer", OutputForm::Lvgl9Bin, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.preset) + " " + std::to_string(static_cast<int>(c.form)));
        EXPECT_EQ(presetAllows(presetCalled(c.preset), c.form), c.allowed);
    }
}
