// quorvel-font's character sets: ranges as users write them, characters from a text, and
// sets too large refused before they are listed. Expected code points are worked by hand.
#include "font/character_set.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::vector<char32_t> listed(const std::string& ranges)
{
    CharacterSet set;
    EXPECT_EQ(set.addRanges(ranges), "");
    return set.codePoints();
}

}  // namespace

TEST(FontCharacters, RangesAsWrittenGiveTheirCodePointsOnceInOrder)
{
    struct Case { const char* ranges; std::vector<char32_t> codes; };
    const Case cases[] = {
        {"0x41-0x43", {0x41, 0x42, 0x43}},
        {"U+00A0-U+00A2", {0xA0, 0xA1, 0xA2}},
        {"u+20ac", {0x20AC}},
        {"65", {65}},
        {"0X30", {0x30}},
        {"48-50", {48, 49, 50}},
        {" 0x41 - 0x42 , 0x30", {0x30, 0x41, 0x42}},
        // Overlapping and touching ranges are one.
        {"0x41-0x43,0x42-0x45,0x46", {0x41, 0x42, 0x43, 0x44, 0x45, 0x46}},
        {"0x43,0x41,0x42", {0x41, 0x42, 0x43}},
        // Surrogates are no characters: a range across them leaves them out.
        {"0xD7FF-0xE000", {0xD7FF, 0xE000}},
        {"0xD800-0xDFFF,0x41", {0x41}},
        {"0x10FFFF", {0x10FFFF}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ranges);
        EXPECT_EQ(listed(c.ranges), c.codes);
    }
}

TEST(FontCharacters, TextsThatAreNoRangesAreRefusedWithTheItem)
{
    struct Case { const char* ranges; const char* quoted; };
    const Case cases[] = {
        {"A", "'A'"},
        {"0x41-", "'0x41-'"},
        {"-0x41", "'-0x41'"},
        {"0x110000", "'0x110000'"},
        {"0x41,,0x42", "''"},
        {"0x42-0x41", "'0x42-0x41' ends before it starts"},
        {"0x4G", "'0x4G'"},
        {"99999999999999999999", "'99999999999999999999'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ranges);
        CharacterSet set;
        const std::string problem = set.addRanges(c.ranges);
        EXPECT_NE(problem.find(c.quoted), std::string::npos) << problem;
    }
}

TEST(FontCharacters, TextGivesEachCharacterButLineEnds)
{
    CharacterSet set;
    // "Menü €\r\n" and a repeat: M e n ü space € (U+00FC, U+20AC).
    ASSERT_EQ(set.addCharacters("Men\xC3\xBC \xE2\x82\xAC\r\nMe"), "");
    EXPECT_EQ(set.codePoints(), (std::vector<char32_t>{0x20, 'M', 'e', 'n', 0xFC, 0x20AC}));
    EXPECT_EQ(set.addCharacters("ok\xC3"), "byte 2 is not UTF-8");
}

TEST(FontCharacters, SetsPastTheLimitAreRefusedBeforeTheyAreListed)
{
    CharacterSet whole;
    ASSERT_EQ(whole.addRanges("0x0-0x10FFFF"), "");
    // All of Unicode but the 2048 surrogates.
    EXPECT_EQ(whole.sizeProblem(), "asks for 1112064 characters; a font of this program holds at most 65536");

    CharacterSet atLimit;
    ASSERT_EQ(atLimit.addRanges("0x10000-0x1FFFF"), "");
    EXPECT_EQ(atLimit.sizeProblem(), "");
    ASSERT_EQ(atLimit.addRanges("0x41"), "");
    EXPECT_NE(atLimit.sizeProblem(), "");
}
