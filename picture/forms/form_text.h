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
    void add(std::span<const std::uint8_t> alpha) { plane.insert(plane.end(), alpha.begin(), alpha.end()); }
    const std::vector<std::uint8_t>& bytes() const { return plane; }

private:
    std::vector<std::uint8_t> plane;
};
