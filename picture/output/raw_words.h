// The way back: raw RGB565 words (a framebuffer dump, a device's screen capture) into a PNG,
// each word widened as the panel shows it. The file must hold exactly width x height words.
#pragma once

#include "picture/picture_conversion.h"

#include <cstdio>
#include <string>

struct RawConversion {
    std::string problem;   // "" when the PNG was written
    std::string warning;   // "" unless the words look written the other byte order round
};

// `lowFirst` and `blueFirst` say how the words were written.
RawConversion convertRawToPng(std::FILE* words, PictureShape shape, bool lowFirst, bool blueFirst, const ByteOutput& output);

// Why raw words of this size are refused before any is read: a PNG cannot hold them, or they
// pass --max-pixels; "" when they can be converted.
std::string rawSizeProblem(PictureShape shape, std::uint64_t maxPixels);

// "320x240" -> {320, 240}; a zero size when the text is not WxH with both at least 1.
PictureShape parseSize(const std::string& text);
