// The one limit on what a picture may cost, --max-pixels: the pixels it may have, the memory
// a decoder may hold for it at once, and the pixels all its frames may write. Each refusal
// comes before the allocation or the output it would need, and names the flag. Pure.
#pragma once

#include "picture/decode/picture_rows.h"

#include <cstdint>
#include <string>

// 8192x8192: a 4K picture (3840x2160) eight times over, held in 512 MiB at worst.
inline constexpr std::uint64_t DefaultMaxPixels = std::uint64_t{1} << 26;

// The memory a decoder may hold at once: two RGBA copies of the largest picture allowed
// (a GIF's canvas and the part a frame restores, a WebP's decoded picture and the library's
// own), with the file's bytes and the rows on their way counted in; never less than 64 MiB.
std::uint64_t memoryBudget(std::uint64_t maxPixels);

// What a decoder holds at once beside its rows: whole RGBA canvases of the picture's size,
// and bytes of its own (the file read into memory, a library's buffers).
struct Holding {
    std::uint64_t canvases = 0;
    std::uint64_t bytes = 0;
};

// Why a picture of this size is refused before anything is allocated for it, or "".
std::string shapeProblem(PictureShape shape, std::uint64_t maxPixels);

// Why needing this many bytes at once `forWhat` ("to hold the file") passes the budget, or "".
std::string memoryProblem(std::uint64_t bytes, const std::string& forWhat, std::uint64_t maxPixels);

// shapeProblem, then why holding this for it would pass the memory budget, or "".
std::string holdingProblem(PictureShape shape, Holding holding, std::uint64_t maxPixels);

// Why writing `frames` frames of this size would pass --max-pixels, or "".
std::string framesProblem(PictureShape shape, std::uint64_t frames, std::uint64_t maxPixels);
