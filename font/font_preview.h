// What the panel will show of a font, as one picture: the sample lines drawn at the font's
// bits a pixel, white on black, each line's top and bottom marked in blue and its baseline
// in red; below them a table of every glyph, each in a grey cell on its baseline. Pure: the
// caller writes the picture (png_writer.h).
#pragma once

#include "font/glyph.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

struct PreviewPicture {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::vector<std::uint8_t> rgba;   // width * height * 4, top row first
    std::string problem;              // "" or why no picture was made
};

// Characters of `sampleLines` the font lacks are left out, as the panel leaves them.
PreviewPicture previewPicture(const GlyphFont& font, int bits, const std::vector<std::u32string>& sampleLines);

// The sample when the user gives none: every letter and digit of ASCII.
std::vector<std::u32string> defaultSample();
// The first 16 lines of UTF-8 `text` (a --text file, already checked) as the sample.
std::vector<std::u32string> sampleFromText(std::string_view text);
