/*
 * Feeds firstUtf8Character byte strings and checks the length in bytes and the code point of the
 * character at their start, both 0 when the bytes there form no valid sequence.
 */
#include "text/utf8.h"

#include <gtest/gtest.h>

#include <string_view>

TEST(Utf8Test, OnlyWellFormedSequencesAreCharacters)
{
    using namespace std::string_view_literals;
    // The bytes are string_view literals because a plain C string would end at the NUL of the
    // second case and come out empty.
    struct Case { const char* what; std::string_view bytes; std::size_t length; char32_t code; };
    const Case cases[] = {
        {"ASCII", "A!"sv, 1, U'A'},
        {"NUL", "\0x"sv, 1, 0},
        {"two bytes, é", "\xC3\xA9"sv, 2, 0xE9},
        {"three bytes, €", "\xE2\x82\xAC"sv, 3, 0x20AC},
        {"four bytes, 😀", "\xF0\x9F\x98\x80"sv, 4, 0x1F600},
        {"the last code point", "\xF4\x8F\xBF\xBF"sv, 4, 0x10FFFF},
        {"a continuation byte alone", "\x80"sv, 0, 0},
        {"overlong NUL", "\xC0\x80"sv, 0, 0},
        {"overlong slash in three bytes", "\xE0\x80\xAF"sv, 0, 0},
        {"overlong in four bytes", "\xF0\x8F\xBF\xBF"sv, 0, 0},
        {"a surrogate", "\xED\xA0\x80"sv, 0, 0},
        {"past U+10FFFF", "\xF4\x90\x80\x80"sv, 0, 0},
        {"a lead byte no sequence has", "\xF8\x88\x80\x80\x80"sv, 0, 0},
        {"cut short", "\xE2\x82"sv, 0, 0},
        {"a continuation missing", "\xE2\x82z"sv, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Utf8Character character = firstUtf8Character(c.bytes);
        // The length tells a real NUL, 1 byte with code 0, from a malformed start, which has code
        // 0 too but length 0.
        EXPECT_EQ(character.length, c.length);
        EXPECT_EQ(character.code, c.code);
    }
}
