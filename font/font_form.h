// The font formats this program writes, one row each: the name on the command line, what an
// output file is called, the bits a pixel it takes, and the call in the display library that
// loads it, for the help, the man page's list and the report after a run. Pure.
#pragma once

#include <span>
#include <string>
#include <string_view>

enum class FontForm { Adafruit, Lvgl8, Lvgl9, Lvgl9Bin, MicroPython, U8g2, Vlw, VlwC };

struct FontFormRow {
    FontForm form;
    std::string_view name;        // as --format takes it
    unsigned bitDepths;           // bit n set: n bits a pixel may be asked for
    int defaultBits;
    std::string_view library;     // "Adafruit GFX"
    std::string_view loadCall;    // with NAME for the font's C name: "display.setFont(&NAME);"
};

std::span<const FontFormRow> fontForms();
const FontFormRow& fontFormRow(FontForm form);

bool takesBits(const FontFormRow& row, int bits);
std::string bitDepthList(const FontFormRow& row);   // "1, 2, 4 or 8"
