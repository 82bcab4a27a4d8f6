// The decoding libraries alone, as the least any converter built on them can do: libpng and
// libjpeg-turbo into 8-bit RGBA, every row into one reused buffer, nothing else. Each row is
// shown to `onRow` before the next overwrites it. A fault in the file ends the program.
#pragma once

#include <cstdint>
#include <cstdio>
#include <functional>
#include <span>

struct DecodedShape {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
};

using RowVisitor = std::function<void(std::span<const std::uint8_t> row)>;

// PNG or JPEG, told by the file's first bytes.
DecodedShape decodeWithLibrary(std::FILE* file, const RowVisitor& onRow);
