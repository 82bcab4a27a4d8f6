/*
 * Collects code points as sorted spans that neither overlap nor touch. addRanges and addCharacters
 * read their text from left to right and pass each piece to add, which alone changes the spans and
 * keeps surrogates out. Both stop at the first piece they cannot read, with the pieces before it
 * already added. count works on the spans' ends, while codePoints expands them into a list.
 */
#include "font/character_set.h"

#include "text/utf8.h"

#include <algorithm>
#include <charconv>
#include <cstdio>

namespace {

constexpr char32_t LastCodePoint = 0x10FFFF;
constexpr char32_t FirstSurrogate = 0xD800;
constexpr char32_t LastSurrogate = 0xDFFF;

bool startsWithIgnoringCase(std::string_view text, std::string_view prefix)
{
    // Setting bit 0x20 folds the case of ASCII letters, 'U' (0x55) to 'u' (0x75), and leaves '0',
    // 'x' and '+' as they are.
    return text.size() >= prefix.size() &&
           std::equal(prefix.begin(), prefix.end(), text.begin(), [](char a, char b) { return (a | 0x20) == (b | 0x20); });
}

// "0x20", "U+00A0" or "32"; false when it is none of them or past U+10FFFF.
bool readCodePoint(std::string_view text, char32_t& code)
{
    int base = 10;
    if (startsWithIgnoringCase(text, "0x") || startsWithIgnoringCase(text, "u+")) {
        text.remove_prefix(2);
        base = 16;
    }
    unsigned long value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, base);
    // from_chars stops at the first character it cannot use, so end has to be the end of the text,
    // or \"65x\" would pass as 65. A bare \"0x\" is empty by now and refused.
    if (text.empty() || error != std::errc() || end != text.data() + text.size() || value > LastCodePoint)
        return false;
    code = static_cast<char32_t>(value);
    return true;
}

std::string_view trimmed(std::string_view text)
{
    while (!text.empty() && text.front() == ' ')
        text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ')
        text.remove_suffix(1);
    return text;
}

// "'text'"; appended rather than added to a literal, which gcc 12 warns of wrongly (-Wrestrict).
std::string quoted(std::string_view text)
{
    std::string out = "'";
    out.append(text).append("'");
    return out;
}

}  // namespace

std::string codePointName(char32_t code)
{
    // appendByteCodeMacros in font/adafruit_form.cpp erases the character at index 1 of this name,
    // so the plus has to stay there.
    char text[16];
    std::snprintf(text, sizeof text, "U+%04X", static_cast<unsigned>(code));
    return text;
}

std::string CharacterSet::addRanges(std::string_view text)
{
    while (true) {
        // An empty item fails in readCodePoint, so an empty text or a comma at the end is refused.
        // A single code is read into both ends: 65 becomes 65 to 65.
        const std::size_t comma = text.find(',');
        const std::string_view item = trimmed(text.substr(0, comma));
        // A dash after the first character: "0x20-0x7E"; the first may not be one.
        const std::size_t dash = item.find('-', 1);
        char32_t first = 0, last = 0;
        const bool read = dash == std::string_view::npos
                              ? readCodePoint(item, first) && readCodePoint(item, last)
                              : readCodePoint(trimmed(item.substr(0, dash)), first) && readCodePoint(trimmed(item.substr(dash + 1)), last);
        if (!read)
            return quoted(item) + " is not a code point or range such as 0x20-0x7E, U+00A0-U+00FF or 65 (at most U+10FFFF)";
        if (last < first)
            return quoted(item) + " ends before it starts";
        add(first, last);
        if (comma == std::string_view::npos)
            return "";
        text.remove_prefix(comma + 1);
    }
}

std::string CharacterSet::addCharacters(std::string_view text)
{
    std::size_t offset = 0;
    while (offset < text.size()) {
        const Utf8Character character = firstUtf8Character(text.substr(offset));
        // A length of 0 must end the loop, as offset would no longer move.
        if (character.length == 0)
            return "byte " + std::to_string(offset) + " is not UTF-8";
        if (character.code != '\n' && character.code != '\r')
            add(character.code, character.code);
        offset += character.length;
    }
    return "";
}

// Joins the new range with the spans it overlaps or touches, so that no code point is counted
// twice. Needs first <= last. With 0x20-0x2F and 0x40-0x4F held, adding 0x30-0x3F leaves the one
// span 0x20-0x4F.
void CharacterSet::add(char32_t first, char32_t last)
{
    // Surrogates are halves of UTF-16 pairs, no characters of their own: no font maps them.
    if (first >= FirstSurrogate && last <= LastSurrogate)
        return;
    // A range across the surrogates is split: for 0xD000-0xE0FF the recursion adds 0xE000-0xE0FF
    // and this call goes on with 0xD000-0xD7FF. One that starts or ends among them is cut at the
    // edge.
    if (first < FirstSurrogate && last >= FirstSurrogate) {
        if (last > LastSurrogate)
            add(LastSurrogate + 1, last);
        last = FirstSurrogate - 1;
    } else if (first <= LastSurrogate && last > LastSurrogate) {
        first = LastSurrogate + 1;
    }
    Span merged{first, last};
    std::vector<Span> kept;
    // One pass is enough although merged grows: the spans are apart from each other, so one
    // already kept cannot touch a later one that widens merged.
    for (const Span& span : spans) {
        const bool apart = span.last + 1 < merged.first || merged.last + 1 < span.first;
        if (apart) {
            kept.push_back(span);
            continue;
        }
        merged = {std::min(merged.first, span.first), std::max(merged.last, span.last)};
    }
    kept.insert(std::lower_bound(kept.begin(), kept.end(), merged, [](const Span& a, const Span& b) { return a.first < b.first; }),
                merged);
    spans = std::move(kept);
}

std::size_t CharacterSet::count() const
{
    std::size_t total = 0;
    for (const Span& span : spans)
        total += std::size_t{span.last} - span.first + 1;
    return total;
}

std::string CharacterSet::sizeProblem() const
{
    const std::size_t total = count();
    if (total <= MostCharacters)
        return "";
    return "asks for " + std::to_string(total) + " characters; a font of this program holds at most " + std::to_string(MostCharacters);
}

std::vector<char32_t> CharacterSet::codePoints() const
{
    std::vector<char32_t> codes;
    codes.reserve(count());
    for (const Span& span : spans)
        for (char32_t code = span.first; code <= span.last; ++code)
            codes.push_back(code);
    return codes;
}
