// The way back: a raw dump (a framebuffer, a display's memory, a device's screen capture) of
// any pixel format into a PNG as the panel shows it, or, when its layout is unknown, into a
// contact sheet of every layout its size allows. The file must hold exactly the picture.
#pragma once

#include "picture/picture_conversion.h"
#include "picture/pixels/row_decoder.h"

#include <cstdio>
#include <string>

struct RawConversion {
    std::string problem;   // "" when the PNG was written
    std::string warning;   // "" unless the words look written the other byte order round
};

// RGB565 words high byte first, or low byte first: the dumps --raw-in reads by default.
const PixelFormat& rawWordsFormat(bool lowFirst);

// `format` and `colours` say how the dump was written.
RawConversion convertRawToPng(std::FILE* dump, PictureShape shape, const PixelFormat& format, const PanelColours& colours,
                              const ByteOutput& output);

// The dump drawn in every format in which it is exactly `shape`, as drawContactSheet() lays
// them out; refused when there is none, or when the tiles' pixels together pass `maxPixels`.
RawConversion drawRawContactSheet(std::FILE* dump, PictureShape shape, std::uint64_t maxPixels, const ByteOutput& output);

// Why raw words of this size are refused before any is read: a PNG cannot hold them, or they
// pass --max-pixels; "" when they can be converted.
std::string rawSizeProblem(PictureShape shape, std::uint64_t maxPixels);

// "320x240" -> {320, 240}; a zero size when the text is not WxH with both at least 1.
PictureShape parseSize(const std::string& text);
