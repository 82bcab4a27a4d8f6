// What --for NAME chooses: one table of the display libraries' calls, each row the pixel
// format and output form that call reads, so a user names the call instead of the layout.
// `--for list` prints the table; the command line applies a row and refuses a flag that
// contradicts it. Pure data and lookups.
#pragma once

#include "picture/forms/form_writer.h"
#include "picture/pixels/pixel_format.h"

#include <span>
#include <string>
#include <string_view>

struct Preset {
    std::string_view name;      // as --for takes it: "adafruit-drawBitmap"
    std::string_view library;   // "Adafruit GFX"
    std::string_view call;      // what the output is handed to: "drawBitmap(x, y, bitmap, w, h, color)"
    std::string_view pixels;    // a row of pixelFormats()
    OutputForm form;            // written unless --format chooses another the preset allows
    bool alphaPlane = false;    // an 8-bit alpha plane after the pixels (LVGL 9's RGB565A8)
    std::string_view palette;   // a panel's own colours (panelPalettes()), or "" for none
};

std::span<const Preset> presets();

// The preset called `name`, case as given, or null.
const Preset* findPreset(std::string_view name);

const PixelFormat& presetPixels(const Preset& preset);

// Every preset's data goes into a C header of words or bytes or a raw file as well as its
// own form; an LVGL 9 C descriptor into LVGL 9's binary file too.
bool presetAllows(const Preset& preset, OutputForm form);

// The forms a preset allows, as a sentence lists them: "lvgl9, c, bytes, raw or lvgl9-bin".
std::string presetFormsText(const Preset& preset);

// The table as --for list prints it: each name with its library and call, one a line.
std::string presetListText();

// The presets' names, broken into lines of at most `lineWidth` characters, for the help.
std::string presetNamesText(std::size_t lineWidth);
