// The pieces the forms share: hex numbers, a pixel's stored bytes, lists broken into lines, comments
// that no file name can end early, and the alpha plane kept until the words are out. Pure.
#pragma once

#include "picture/pixels/pixel_format.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

void appendHexDigits(std::string& out, unsigned value, int digits);   // "1F"
void appendHex(std::string& out, unsigned value, int digits);         // "0x1F"

// Two hex digits of a byte where `at` points, from a table of all 256 pairs: text of a large
// picture is written in place, not a character at a time. Returns the place after them.
char* writeHexPair(char* at, std::uint8_t byte);

// A pixel value's bytes as its format stores them: 0xF81F in rgb565le -> 1F F8.
std::string storedPixel(const PixelFormat& format, std::uint32_t value);

// Bytes read as one number, the first the most significant, or the least when `lowFirst`.
std::uint32_t bytesAsNumber(std::string_view bytes, bool lowFirst);

// Items of a C array, a fixed number to a line, each line indented and each item followed
// by a comma.
class ArrayLines {
public:
    explicit ArrayLines(int perLine) : perLine(perLine) {}
    void addHex(std::string& out, unsigned value, int digits);
    // Each `itemBytes` of `bytes` as one item, its bytes' hex digits in order (so 1F F8 is
    // 0x1FF8); a size not a multiple of `itemBytes` leaves its last bytes out. Items of 1 to
    // 4 bytes; other sizes throw std::invalid_argument.
    void addHexItems(std::string& out, std::string_view bytes, std::size_t itemBytes);
    void addDecimal(std::string& out, long value);   // for signed items: -66
    void finish(std::string& out);   // ends the last line

private:
    void add(std::string& out, std::string_view item);

    int perLine;
    int onLine = 0;
};

// Items as a sentence lists them: "c, bytes or raw".
std::string listInWords(const std::vector<std::string>& items);

// Text for a one-line comment: line ends and other control characters become '?'.
std::string commentSafe(std::string_view text);

// The alpha bytes of every row so far, for the forms that put them after all the words.
class AlphaPlane {
public:
    // Room for `expectedBytes` (a picture's) from the start: grown by doubling, the plane
    // could hold nearly twice what it needs.
    explicit AlphaPlane(std::size_t expectedBytes) { plane.reserve(expectedBytes); }
    void add(std::span<const std::uint8_t> alpha) { plane.insert(plane.end(), alpha.begin(), alpha.end()); }
    const std::vector<std::uint8_t>& bytes() const { return plane; }

private:
    std::vector<std::uint8_t> plane;
};
