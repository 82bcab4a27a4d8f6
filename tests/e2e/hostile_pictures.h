// Picture files built byte by byte that claim more than they hold: a size in the header and
// little or nothing behind it, as a hostile or broken file does. Only the headers are right
// (their CRCs included); what follows is whatever the caller needs the reader to meet.
#pragma once

#include <cstdint>
#include <string>

// A PNG signature, an IHDR claiming this size (8-bit RGBA) and an empty IDAT.
std::string pngClaiming(std::uint32_t width, std::uint32_t height, bool interlaced = false);

// A GIF of this screen size with two colours and `frames` frames of one pixel at the top
// left, each disposed of as `disposal` says (2 clear, 3 back to before it).
std::string gifClaiming(std::uint16_t width, std::uint16_t height, int frames, int disposal = 0);

// A lossless WebP whose header claims this size (at most 16384 a side), with a few bytes of
// data; `riffSize` replaces the size its RIFF header gives when not 0.
std::string losslessWebpClaiming(std::uint32_t width, std::uint32_t height, std::uint32_t riffSize = 0);

// An animated WebP's headers (VP8X and ANIM) with a canvas of this size and no frame.
std::string animatedWebpClaiming(std::uint32_t width, std::uint32_t height);
