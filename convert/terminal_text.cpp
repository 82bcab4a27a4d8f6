/*
 * Walks text one UTF-8 sequence at a time and copies it, writing malformed bytes and code points
 * that act on a terminal as visible escapes.
 */
#include "convert/terminal_text.h"

#include <cstdio>
#include <utility>

namespace {

// The length of the well-formed UTF-8 sequence at the start of `text` and its code point;
// length 0 for a byte that starts none.
std::pair<std::size_t, char32_t> utf8Sequence(std::string_view text)
{
    const auto lead = static_cast<unsigned char>(text[0]);
    // C0 and C1 could only start overlong forms, and F5 upwards only values past 0x10FFFF, so none
    // of them counts as a lead byte.
    const std::size_t length = lead < 0x80                  ? 1
                             : lead >= 0xC2 && lead < 0xE0 ? 2
                             : (lead >> 4) == 0xE          ? 3
                             : lead >= 0xF0 && lead < 0xF5 ? 4
                                                           : 0;
    if (length == 0 || length > text.size())
        return {0, 0};
    // The shift leaves just the lead byte's payload: 0x1F for length 2, 0x0F for 3, 0x07 for 4.
    char32_t code = length == 1 ? lead : lead & (0x7Fu >> length);
    for (std::size_t k = 1; k < length; ++k) {
        const auto next = static_cast<unsigned char>(text[k]);
        if ((next & 0xC0) != 0x80)
            return {0, 0};
        code = (code << 6) | (next & 0x3F);
    }
    // Indexed by length, the least code point that needs so many bytes: E0 80 80 decodes to 0,
    // below 0x800, and is refused as overlong.
    const char32_t shortest[] = {0, 0, 0x80, 0x800, 0x10000};
    if (code < shortest[length] || (code >= 0xD800 && code < 0xE000) || code > 0x10FFFF)
        return {0, 0};
    return {length, code};
}

bool actsOnTerminal(char32_t code)
{
    return code < 0x20 || (code >= 0x7F && code < 0xA0) || code == 0x061C || code == 0x200E || code == 0x200F ||
           (code >= 0x202A && code <= 0x202E) || (code >= 0x2066 && code <= 0x2069);
}

}  // namespace

EscapedText escapedForTerminal(std::string_view text, std::string_view alsoEscaped, std::size_t limit)
{
    EscapedText escaped;
    std::size_t& i = escaped.consumed;
    // The limit counts input bytes and is tested only between sequences, so a four-byte one
    // starting at limit - 1 is still taken whole.
    while (i < text.size() && i < limit) {
        const auto [length, code] = utf8Sequence(text.substr(i));
        char escape[12] = "";
        if (length == 0)
            std::snprintf(escape, sizeof escape, "\\x%02X", static_cast<unsigned char>(text[i]));
        else if (actsOnTerminal(code))
            std::snprintf(escape, sizeof escape, code < 0x80 ? "\\x%02X" : "\\u%04X", static_cast<unsigned>(code));
        if (*escape != '\0') {
            escaped.text += escape;
        } else {
            if (code < 0x80 && alsoEscaped.find(static_cast<char>(code)) != std::string_view::npos)
                escaped.text += '\\';
            escaped.text.append(text.substr(i, length));
        }
        i += length == 0 ? 1 : length;
    }
    return escaped;
}
