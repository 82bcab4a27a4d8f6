/*
 * Copies text one UTF-8 character at a time, swapping in a printable escape where the character
 * must not reach the terminal as it is.
 */
#include "text/terminal_text.h"

#include "text/utf8.h"

#include <cstdio>

namespace {

bool actsOnTerminal(char32_t code)
{
    return code < 0x20 || (code >= 0x7F && code < 0xA0) || code == 0x061C || code == 0x200E || code == 0x200F ||
           (code >= 0x202A && code <= 0x202E) || (code >= 0x2066 && code <= 0x2069);
}

}  // namespace

EscapedText escapedForTerminal(std::string_view text, std::string_view alsoEscaped, std::size_t limit)
{
    EscapedText escaped;
    // A reference, so the loop's position is also the count returned.
    std::size_t& i = escaped.consumed;
    while (i < text.size() && i < limit) {
        const auto [length, code] = firstUtf8Character(text.substr(i));
        char escape[12] = "";
        if (length == 0)
            std::snprintf(escape, sizeof escape, "\\x%02X", static_cast<unsigned char>(text[i]));
        else if (actsOnTerminal(code))
            std::snprintf(escape, sizeof escape, code < 0x80 ? "\\x%02X" : "\\u%04X", static_cast<unsigned>(code));
        if (*escape != '\0') {
            escaped.text += escape;
        } else {
            // Without the range test the cast would truncate: U+015C would become 0x5C and match a
            // backslash.
            if (code < 0x80 && alsoEscaped.find(static_cast<char>(code)) != std::string_view::npos)
                escaped.text += '\\';
            escaped.text.append(text.substr(i, length));
        }
        // A malformed sequence advances one byte, so E2 82 41 gives \xE2\x82A.
        i += length == 0 ? 1 : length;
    }
    return escaped;
}
