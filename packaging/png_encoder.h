// Turns an RGBA pixel buffer into the bytes of a PNG file: 8 bits a channel, no filtering,
// and the image data in stored (uncompressed) deflate blocks. Pure; writes no file.
#pragma once

#include <cstdint>
#include <vector>

// `rgba` holds width * height pixels of 4 bytes (straight alpha), row after row.
std::vector<std::uint8_t> encodePng(int width, int height, const std::vector<std::uint8_t>& rgba);
