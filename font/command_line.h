// The command's arguments, read with CLI11: the fonts, in the order they give characters,
// the size, the characters, the format and where it goes. It prints nothing: help, version
// and usage errors come back as text for main to show.
#pragma once

#include "cli/parsed_command_line.h"
#include "font/character_set.h"
#include "font/font_face.h"
#include "font/font_form.h"

#include <string>
#include <vector>

struct FontOptions {
    std::vector<std::string> fonts;
    std::string output;        // "" for standard output
    std::string name;          // the C identifier the output uses
    FontForm form = FontForm::Adafruit;
    RenderChoices render;
    int bits = 0;              // a pixel of the glyphs' bitmaps
    bool compressed = false;
    bool kerning = false;      // LVGL's kern pairs
    char32_t byteCodesFrom = 0;
    bool solidCells = false;   // u8g2's boxes the whole cell
    CharacterSet characters;
    std::string textFile;      // characters to add from this file, read by main
    std::string preview;       // a PNG of what the panel shows, or ""
    std::string optionsText;   // the options that shape the glyphs, for the output's comment
};

using FontCommandLine = ParsedCommandLine<FontOptions>;

FontCommandLine readFontCommandLine(int argc, const char* const argv[]);

inline constexpr const char* FontCommandName = "quorvel-font";
