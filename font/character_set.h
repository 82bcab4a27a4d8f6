// Which characters a font is made of: ranges of code points as the user writes them
// ("0x20-0x7E", "U+00A0-U+00FF", "65"), characters given as they are, and the characters of
// a text. Sizes are checked on the ranges before any list is made, so a million-character
// range is refused without allocating for it. Pure: reading a text file is the caller's.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// More characters than any display font needs (a whole CJK set is under 30 000).
inline constexpr std::size_t MostCharacters = 65536;

class CharacterSet {
public:
    // Adds "FIRST-LAST" or "CODE" items separated by commas; each number hexadecimal with
    // 0x or U+, else decimal. "" or what is wrong with the text.
    std::string addRanges(std::string_view text);
    // Adds every character of UTF-8 `text` except line ends; "" or where it is no UTF-8.
    std::string addCharacters(std::string_view text);

    bool empty() const { return spans.empty(); }
    // Why the set is too large to list ("" when it is not); only then its code points, in order.
    std::string sizeProblem() const;
    std::vector<char32_t> codePoints() const;

private:
    struct Span {
        char32_t first;
        char32_t last;
    };
    void add(char32_t first, char32_t last);   // keeps the spans sorted and apart
    std::size_t count() const;

    std::vector<Span> spans;
};

// U+0041, U+1F600: how messages name a code point.
std::string codePointName(char32_t code);
