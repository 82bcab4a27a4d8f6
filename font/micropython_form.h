// A MicroPython font module in the layout Peter Hinch's font_to_py writes, which his
// writer.py and nano-gui read: height(), baseline(), max_width(), hmap(), reverse(),
// monospaced(), min_ch(), max_ch(), and get_ch(ch) giving a glyph's bytes, the height and
// its width. Each glyph is a whole cell, the line's height by the advance, 1 bit a pixel,
// rows left to right from the high bit, each row whole bytes (framebuf.MONO_HLSB). Pure.
#pragma once

#include "font/font_writer.h"

// Refused when the glyphs pass 65535 bytes or the codes span more than the index holds.
WrittenFont writeMicroPythonFont(const GlyphFont& font, const FontDescription& description);
