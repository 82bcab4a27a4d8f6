// A pixel format told in words, read from its descriptor: what a value holds, how pixels lie
// in bytes, and which library reads it (framebuf's constant, LVGL 9's format), for
// --pixels list and the outputs' comments. Pure.
#pragma once

#include "picture/pixels/pixel_format.h"

#include <string>

// "1-bit grey, pages of 8 rows with bit 0 on top; framebuf.MONO_VLSB"
std::string pixelFormatSummary(const PixelFormat& format);

// Every format, one a line: its name, bits a pixel and summary.
std::string pixelFormatList();
