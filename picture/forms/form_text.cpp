#include "picture/forms/form_text.h"

#include "picture/pixels/row_encoder.h"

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

void ArrayLines::finish(std::string& out)
{
    if (onLine != 0)
        out += '\n';
    onLine = 0;
}

std::string commentSafe(std::string_view text)
{
    std::string safe(text);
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
