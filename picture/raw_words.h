// The way back: raw RGB565 words (a framebuffer dump, a device's screen capture) into a PNG,
// each word widened as the panel shows it. The file must hold exactly width x height words.
#pragma once

#include "picture/picture_conversion.h"

#include <cstdio>
#include <string>

// "" or why the words were refused; `lowFirst` and `blueFirst` say how they were written.
std::string convertRawToPng(std::FILE* words, PictureShape shape, bool lowFirst, bool blueFirst, const ByteOutput& output);

// "320x240" -> {320, 240}; a zero size when the text is not WxH with both at least 1.
PictureShape parseSize(const std::string& text);
