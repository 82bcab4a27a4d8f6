/*
 * Turns numbers, packed pixel bytes and names into the pieces of text the output is built from.
 * Items of a C array go through ArrayLines, which counts those on the current line in onLine; the
 * one-item path through add() and the bulk path of addHexItems() both go on from that count. Calls
 * may therefore be mixed and a row may stop in mid-line, but finish() has to come last to end a
 * part-filled line.
 */
#include "picture/forms/form_text.h"

#include "picture/pixels/row_encoder.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <stdexcept>

namespace {

constexpr auto HexPairs = [] {
    constexpr char Digits[] = "0123456789ABCDEF";
    std::array<std::array<char, 2>, 256> pairs{};
    for (std::size_t byte = 0; byte < pairs.size(); ++byte)
        pairs[byte] = {Digits[byte >> 4], Digits[byte & 0xF]};
    return pairs;
}();

}  // namespace

char* writeHexPair(char* at, std::uint8_t byte)
{
    std::memcpy(at, HexPairs[byte].data(), 2);   // one store of both digits
    return at + 2;
}

// Works from the top digit down and drops what does not fit: 0x1F8 with 2 digits gives F8. At most
// 8 digits, as shifting a 32-bit unsigned by 32 or more is undefined.
void appendHexDigits(std::string& out, unsigned value, int digits)
{
    static constexpr char Digits[] = "0123456789ABCDEF";
    for (int shift = (digits - 1) * 4; shift >= 0; shift -= 4)
        out += Digits[value >> shift & 0xF];
}

void appendHex(std::string& out, unsigned value, int digits)
{
    out += "0x";
    appendHexDigits(out, value, digits);
}

void ArrayLines::addHex(std::string& out, unsigned value, int digits)
{
    std::string item;
    appendHex(item, value, digits);
    add(out, item);
}

void ArrayLines::addDecimal(std::string& out, long value)
{
    add(out, std::to_string(value));
}

void ArrayLines::add(std::string& out, std::string_view item)
{
    out += onLine == 0 ? "    " : " ";
    out += item;
    out += ',';
    if (++onLine == perLine) {
        out += '\n';
        onLine = 0;
    }
}

namespace {

// Items of `ItemBytes` each, so the compiler unrolls an item's digits into fixed stores.
template <std::size_t ItemBytes>
char* writeHexItems(char* at, const std::uint8_t* bytes, std::size_t items, int perLine, int& onLineKept)
{
    int onLine = onLineKept;   // a local the character stores cannot alias, so it stays in a register
    for (std::size_t item = 0; item < items; ++item) {
        if (onLine == 0)
            at = std::copy_n("   ", 3, at);   // with the space below, the line's indent of four
        at = std::copy_n(" 0x", 3, at);
        for (std::size_t k = 0; k < ItemBytes; ++k)
            at = writeHexPair(at, *bytes++);
        *at++ = ',';
        if (++onLine == perLine) {
            *at++ = '\n';
            onLine = 0;
        }
    }
    onLineKept = onLine;
    return at;
}

}  // namespace

void ArrayLines::addHexItems(std::string& out, std::string_view bytes, std::size_t itemBytes)
{
    // Checked before out is touched, so a throw leaves the text as it was. It also leaves 4 as the
    // only size for the switch's default.
    if (itemBytes == 0 || itemBytes > 4)
        throw std::invalid_argument("no hex items of " + std::to_string(itemBytes) + " bytes");
    const std::size_t items = bytes.size() / itemBytes;
    // At most an indent of four, "0x", the digits and a comma an item, and a line end.
    const std::size_t start = out.size();
    // The bound is reached when each item has a line to itself: a 2-byte item then takes 4 + 2 + 4
    // + 1 + 1 = 12 characters. The resize may move the text, so the pointer is taken after it.
    out.resize(start + items * (itemBytes * 2 + 8));
    char* at = out.data() + start;
    const auto* data = reinterpret_cast<const std::uint8_t*>(bytes.data());
    switch (itemBytes) {
    case 1: at = writeHexItems<1>(at, data, items, perLine, onLine); break;
    case 2: at = writeHexItems<2>(at, data, items, perLine, onLine); break;
    case 3: at = writeHexItems<3>(at, data, items, perLine, onLine); break;
    default: at = writeHexItems<4>(at, data, items, perLine, onLine); break;
    }
    out.resize(static_cast<std::size_t>(at - out.data()));
}

void ArrayLines::finish(std::string& out)
{
    // A full last line has already been ended, so this adds no blank one.
    if (onLine != 0)
        out += '\n';
    onLine = 0;
}

std::string commentSafe(std::string_view text)
{
    std::string safe(text);
    // Compared as unsigned: where char is signed, the bytes of UTF-8 text would be negative and
    // turn into '?'.
    for (char& c : safe)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F)
            c = '?';
    return safe;
}

std::string storedPixel(const PixelFormat& format, std::uint32_t value)
{
    std::string bytes;
    encodeRows(format, std::span(&value, 1), 1, bytes);
    return bytes;
}

std::uint32_t bytesAsNumber(std::string_view bytes, bool lowFirst)
{
    std::uint32_t number = 0;
    // Each step moves the earlier bytes up by 8 bits: 1F F8 gives 0x1FF8, or 0xF81F when lowFirst.
    // Past 4 bytes, the first ones read are shifted out.
    for (std::size_t index = 0; index < bytes.size(); ++index) {
        const auto byte = static_cast<unsigned char>(bytes[lowFirst ? bytes.size() - 1 - index : index]);
        number = number << 8 | byte;
    }
    return number;
}

std::string listInWords(const std::vector<std::string>& items)
{
    std::string text;
    for (std::size_t index = 0; index < items.size(); ++index)
        text.append(index == 0 ? "" : index + 1 == items.size() ? " or " : ", ").append(items[index]);
    return text;
}
