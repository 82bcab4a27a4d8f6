// Reading UTF-8 one character at a time, for the clipboard's Latin-1 target, the captions'
// layout and the messages shown on a terminal. Only a well-formed sequence is a character:
// an overlong form, a surrogate or a code point past U+10FFFF is not; what to do with such
// bytes is each caller's choice.
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

struct Utf8Character {
    std::size_t length = 0;   // bytes; 0 when the bytes at the start form no character
    char32_t code = 0;
};

// The character at the start of `text`, which is not empty.
constexpr Utf8Character firstUtf8Character(std::string_view text)
{
    const auto lead = static_cast<unsigned char>(text[0]);
    const std::size_t length = lead < 0x80                  ? 1
                             : lead >= 0xC2 && lead < 0xE0 ? 2
                             : (lead >> 4) == 0xE          ? 3
                             : lead >= 0xF0 && lead < 0xF5 ? 4
                                                           : 0;
    if (length == 0 || length > text.size())
        return {};
    char32_t code = length == 1 ? lead : lead & (0x7Fu >> length);
    for (std::size_t k = 1; k < length; ++k) {
        const auto next = static_cast<unsigned char>(text[k]);
        if ((next & 0xC0) != 0x80)
            return {};
        code = (code << 6) | (next & 0x3F);
    }
    constexpr std::array<char32_t, 5> shortest{0, 0, 0x80, 0x800, 0x10000};
    if (code < shortest[length] || (code >= 0xD800 && code < 0xE000) || code > 0x10FFFF)
        return {};
    return {length, code};
}
