// Widths of characters in the current FLTK font. Captions are laid out a character at a
// time, and Xft answers each measure by finding the glyph again: the ASCII widths of each
// face and size in use are measured once and kept.
#pragma once

#include <string_view>

namespace platform {

// The width of one character, given as its UTF-8 bytes, in fl_font()'s face and size.
double characterWidth(std::string_view character);

}  // namespace platform
