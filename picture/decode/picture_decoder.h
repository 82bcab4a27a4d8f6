// Reads a picture from a stream (a file, a pipe or a FIFO), recognised by its first bytes
// (PNG, JPEG, GIF or WebP), into a RowSink through the Debian libraries; nothing of the
// picture is allocated before its size and what its decoder must hold have passed the budget
// of `maxPixels` (picture_budget.h). Each library has its own file behind these declarations.
#pragma once

#include "picture/decode/picture_budget.h"

#include <cstdio>
#include <string>

// "" when the whole picture reached the sink, else why it was refused ("is truncated").
// The sink may have had some rows by then: its output is to be thrown away.
// With `allFrames`, an animated GIF or WebP gives every frame, each whole and with its time.
std::string decodePicture(std::FILE* file, std::uint64_t maxPixels, RowSink& sink, bool allFrames = false);

std::string decodePng(std::FILE* file, std::uint64_t maxPixels, RowSink& sink);
std::string decodeJpeg(std::FILE* file, std::uint64_t maxPixels, RowSink& sink);
std::string decodeGif(std::FILE* file, std::uint64_t maxPixels, RowSink& sink, bool allFrames);
std::string decodeWebp(std::FILE* file, std::uint64_t maxPixels, RowSink& sink, bool allFrames);
