// The font formats this program writes, one row each: the name on the command line, what an
// output file is called, the bits a pixel it takes, and the call in the display library that
// loads it, for the help, the man page's list and the report after a run. Pure.
#pragma once

#include <span>
#include <string_view>

enum class FontForm { Adafruit };

struct FontFormRow {
    FontForm form;
    std::string_view name;        // as --format takes it
    std::string_view extension;   // ".h"
    std::string_view bitDepths;   // what --bpp may be: "1"
    std::string_view library;     // "Adafruit GFX"
    std::string_view loadCall;    // with NAME for the font's C name: "tft.setFont(&NAME);"
};

std::span<const FontFormRow> fontForms();
const FontFormRow& fontFormRow(FontForm form);
