// The pieces the forms share: hex numbers, byte order, lists broken into lines, comments
// that no file name can end early, and the alpha plane kept until the words are out. Pure.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

void appendHexDigits(std::string& out, unsigned value, int digits);   // "1F"
void appendHex(std::string& out, unsigned value, int digits);         // "0x1F"

// 0xF81F -> 0x1FF8
inline std::uint16_t swappedWord(std::uint16_t word)
{
    return static_cast<std::uint16_t>(word << 8 | word >> 8);
}

// The word's two bytes in the order they are stored: high first unless `lowFirst`.
inline void appendWordBytes(std::string& out, std::uint16_t word, bool lowFirst)
{
    const char high = static_cast<char>(word >> 8);
    const char low = static_cast<char>(word & 0xFF);
    out += lowFirst ? low : high;
    out += lowFirst ? high : low;
}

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

// Text for a one-line comment: line ends and other control characters become '?'.
std::string commentSafe(std::string_view text);

// The alpha bytes of every row so far, for the forms that put them after all the words.
class AlphaPlane {
public:
    void add(const std::uint8_t* alpha, std::uint32_t width)
    {
        if (alpha != nullptr)
            plane.insert(plane.end(), alpha, alpha + width);
    }
    const std::vector<std::uint8_t>& bytes() const { return plane; }

private:
    std::vector<std::uint8_t> plane;
};
