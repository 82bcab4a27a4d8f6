// Lines and arguments as the command reads them: a colour or a name and a colour as designers
// write them, comments, the messages of refused ones with their hints, names as C
// identifiers, and the warning for a template token that nearly is a wildcard.
#include "convert/c_identifier.h"
#include "convert/input_conversion.h"
#include "convert/line_input.h"
#include "convert/template_check.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Runs single lines through readLineInput, which splits off an optional name and parses the rest
// as a colour, and follows the result both ways: an accepted line gives name and colour, a refused
// one goes through refusalReason and refusalMessage to the text the user sees. The remaining tests
// take the helpers around that path one at a time: telling comments from colours, turning a name
// into a C identifier, and spotting a template token that is almost a wildcard. The tests are
// tables of hand-written rows and share no state, so a row can be added without touching the
// others.
TEST(LineInputTest, AcceptedLinesWithTheirNameAndColour)
{
    struct Case {
        const char* text;
        const char* name;
        Color24 colour;
    };
    // Names come back as written, with their "--", "$", "@" and dots but without the colon; making
    // them fit for C is left to cIdentifierOf. A name that is itself a colour, as in "grey 52,
    // 152, 219", gives way to the colour after it. For hsl(39, 100%, 50%) green is 39 / 60 = 0.65
    // of 255 = 165.75, rounded to 166.
    const Case cases[] = {
        {"#3498DB", "", makeColor24(52, 152, 219)},
        {"red", "", makeColor24(255, 0, 0)},
        {"rgb(255, 31, 0)", "", makeColor24(255, 31, 0)},
        {"primary #3498DB", "primary", makeColor24(52, 152, 219)},
        {"TFT_ACCENT\t0xF800", "TFT_ACCENT", makeColor24(255, 0, 0)},
        {"_bg2   rgb(0 0 0)", "_bg2", makeColor24(0, 0, 0)},
        {"red blue", "red", makeColor24(0, 0, 255)},        // a name, then the colour
        {"red #FF0000", "red", makeColor24(255, 0, 0)},
        {"warn hsl(39, 100%, 50%)", "warn", makeColor24(255, 166, 0)},
        {"grey 52, 152, 219", "grey", makeColor24(52, 152, 219)},
        // Names as designers write them, with a trailing ';' or comment after the colour.
        {"brand-blue #1E88E5", "brand-blue", makeColor24(30, 136, 229)},
        {"primary: #3498DB", "primary", makeColor24(52, 152, 219)},
        {"primary:#3498DB", "primary", makeColor24(52, 152, 219)},
        {"--primary: #3498db;", "--primary", makeColor24(52, 152, 219)},
        {"$primary: #3498db;", "$primary", makeColor24(52, 152, 219)},
        {"@primary: #3498db;", "@primary", makeColor24(52, 152, 219)},
        {"--blue-500: rgb(59 130 246); /* Tailwind */", "--blue-500", makeColor24(59, 130, 246)},
        {"500: #3B82F6", "500", makeColor24(59, 130, 246)},
        {"color.brand.blue: #1E88E5 // tokens", "color.brand.blue", makeColor24(30, 136, 229)},
        {"accent #E74C3C # the warm one", "accent", makeColor24(231, 76, 60)},
        {"#3498DB;", "", makeColor24(52, 152, 219)},
        {"red // accent", "", makeColor24(255, 0, 0)},
        {"65535 ;", "", makeColor24(255, 255, 255)},
        {"0xF800; // red", "", makeColor24(255, 0, 0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const LineInput input = readLineInput(c.text);
        // A refused line ends the test here with its reason, since its colour would mean nothing.
        ASSERT_TRUE(input.colour.accepted()) << refusalReason(input);
        EXPECT_EQ(input.name, c.name);
        EXPECT_EQ(input.colour.colour, c.colour);
    }
}

TEST(LineInputTest, RefusedLinesSayWhyAndWhatWasMeant)
{
    // The text is a std::string because one row holds a NUL byte, at which a plain C string would
    // end.
    struct Case {
        std::string text;
        std::string message;   // up to the list of accepted forms
    };
    // The message quotes the whole line, while the reason speaks of the part after the name. One
    // ';' may end a colour, but a second one, or a word after it that is no comment, is left over.
    // In the row of 9 bytes NUL and ESC come out as \x00 and \x1B, and the quote and backslash get
    // a backslash, so a terminal shows them instead of acting on them. Of 50 letters, 40 are
    // quoted and "..." stands for the rest.
    const Case cases[] = {
        {"#12345", "\"#12345\": '#' takes three or six hex digits"},
        {"0x12345", "\"0x12345\": '0x' takes one to four hex digits (an RGB565 word) or six (RRGGBB)"},
        {"FC00", "\"FC00\": a hex RGB565 word needs 0x: 0xFC00"},
        {"0xF800,", "\"0xF800,\": read \"0xF800\" as a colour, but \",\" was left over"},
        {"#3498DB ; primary", "\"#3498DB ; primary\": read \"#3498DB\" as a colour, but \"; primary\" was left over"},
        {"primary 0xF800,", "\"primary 0xF800,\": read \"0xF800\" as a colour, but \",\" was left over (after the name \"primary\")"},
        {"primary #3498D", "\"primary #3498D\": '#' takes three or six hex digits (after the name \"primary\")"},
        {"--primary: #3498D;", "\"--primary: #3498D;\": '#' takes three or six hex digits (after the name \"--primary\")"},
        {"primary:", "\"primary:\": it is empty (after the name \"primary\")"},
        {"primary: #3498DB, #FFFFFF", "\"primary: #3498DB, #FFFFFF\": read \"#3498DB\" as a colour, but \", #FFFFFF\" "
                                      "was left over (after the name \"primary\")"},
        {"#3498DB;;", "\"#3498DB;;\": read \"#3498DB\" as a colour, but \";;\" was left over"},
        {"12 34", "\"12 34\": it is not a colour"},   // a name starts with a letter, or ends in ':'
        {"-- #FFFFFF", "\"-- #FFFFFF\": it is not a colour"},
        {"rgba(255,0,0,0.5)", "\"rgba(255,0,0,0.5)\": an alpha other than 1 is a transparency an RGB565 panel cannot show"},
        {"rgb(256,0,0)", "\"rgb(256,0,0)\": rgb() takes numbers from 0 to 255 or percentages from 0% to 100%"},
        {"rgb(1,2)", "\"rgb(1,2)\": rgb() takes three numbers or percentages, and an alpha"},
        {"hsl(0,50%)", "\"hsl(0,50%)\": hsl() takes a hue, a saturation and a lightness, and an alpha"},
        {"hsl(0,50%,101%)", "\"hsl(0,50%,101%)\": hsl() takes a saturation and a lightness from 0% to 100%"},
        {"256,0,0", "\"256,0,0\": R, G and B go from 0 to 255"},
        {"1,2", "\"1,2\": R,G,B takes three numbers"},
        {"65536", "\"65536\": an RGB565 word goes from 0 to 65535"},
        {"redd", "\"redd\": it is not a colour"},
        {"two words here", "\"two words here\": it is not a colour"},
        {std::string("a\0b\x1B[2J\"\\", 9), "\"a\\x00b\\x1B[2J\\\"\\\\\": it is not a colour"},
        // C1 controls (CSI as a character and as a bare byte) and a right-to-left override,
        // among characters that show as they are.
        {"a\u009B2J\x9B\u202Eb\u2066é→", "\"a\\u009B2J\\x9B\\u202Eb\\u2066é→\": it is not a colour"},
        {std::string(50, 'a'), "\"" + std::string(40, 'a') + "...\": it is not a colour"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const std::string message = refusalMessage("line 3", c.text, refusalReason(readLineInput(c.text)));
        // The message is compared in two parts, the row's own start and then the list of accepted
        // forms, which is the same for every row and ends in the newline.
        const std::string start = "quorvel-convert: line 3: " + c.message + "; colours are ";
        EXPECT_EQ(message.substr(0, start.size()), start);
        EXPECT_EQ(message.substr(start.size()), "#RRGGBB, #RGB, RRGGBB, 0xRRGGBB, R,G,B, rgb(), hsl(), a CSS colour "
                                                "name, or an RGB565 word as 0xWWWW or 0-65535\n");
    }
    // With the last argument true the quote ends in "..." even for two characters, far below the
    // 40 at which a long text is shortened. The first 39 characters reach just past "it is".
    EXPECT_EQ(refusalMessage("line 3", "zz", "it is not a colour", true).substr(0, 39),
              "quorvel-convert: line 3: \"zz...\": it is");
}

TEST(LineInputTest, CommentsAreToldFromColoursByWhatFollowsTheHash)
{
    struct Case {
        const char* text;
        bool comment;
    };
    const Case cases[] = {
        {"# ACME palette", true}, {"#", true},          {"#ACME palette", true}, {"#--- brand ---", true},
        {"// brand", true},       {"//", true},         {"/* brand */", true},   {"/**/", true},
        {"#FF0000", false},       {"#fff", false},      {"#BEEF", false},        {"#12345G", false},
        {"#FF0000 // red", false}, {"/* brand", false}, {"/*/", false},         {"/ brand", false},
        {"primary #3498DB", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(isComment(c.text), c.comment);
    }
}

TEST(CIdentifierTest, NamesAsCIdentifiers)
{
    struct Case {
        const char* name;
        const char* identifier;   // empty when none
        // Both texts are empty for an empty name, which keeps "no name" apart from a name that
        // cannot be converted.
        const char* refused;      // the character named when none
    };
    // Leading marks are dropped, marks and blanks further in become '_', a digit in front gets
    // "c_", and a keyword gets a trailing '_'. So "--3d-blue" loses its dashes, becomes "3d_blue"
    // and ends as "c_3d_blue". A refused character is given whole: "ü" is two bytes in UTF-8, and
    // one of them alone would not be readable.
    const Case cases[] = {
        {"primary", "primary", ""},
        {"TFT_BG", "TFT_BG", ""},
        {"brand-blue", "brand_blue", ""},
        {"--primary", "primary", ""},
        {"$primary", "primary", ""},
        {"@primary", "primary", ""},
        {"--blue-500", "blue_500", ""},
        {"color.brand.blue", "color_brand_blue", ""},
        {"Dark Grey", "Dark_Grey", ""},
        {"500", "c_500", ""},
        {"--3d-blue", "c_3d_blue", ""},
        {"default", "default_", ""},      // C
        {"bool", "bool_", ""},            // C23 and C++
        {"class", "class_", ""},          // C++ only: Arduino sketches are C++
        {"Default", "Default", ""},       // keywords are lower case
        {"defaults", "defaults", ""},
        {"", "", ""},
        {"Grün", "", "ü"},
        {"50% grey", "", "%"},
        {"it's", "", "'"},
        {"aÿ", "", "ÿ"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const CIdentifier identifier = cIdentifierOf(c.name);
        EXPECT_EQ(identifier.text, c.identifier);
        EXPECT_EQ(identifier.refusedPart, c.refused);
    }
}

TEST(TemplateCheckTest, FindsTheFirstTokenThatIsAWildcardButForCaseOrBlanks)
{
    struct Case {
        const char* templateText;
        bool palette;
        const char* written;   // nothing when no warning is due
        const char* meant;
    };
    // An exact wildcard is passed over, so "[c-name] [NAME]" reports its first token, and of two
    // near misses only the first is reported. Blanks count just inside the brackets: "[ G ]" is
    // close to [G], but "[r g b]" with blanks between its letters is close to nothing. Doubled
    // brackets and one left open give no warning.
    const Case cases[] = {
        {"#define [NAME] 0x[H-16bW]", false, nullptr, nullptr},
        {"[h-16bw]", false, "[h-16bw]", "[H-16bW]"},
        {"[R] [ G ]", false, "[ G ]", "[G]"},
        {"[t16bw] [h-r]", false, "[t16bw]", "[T16bW]"},
        {"[H-TBGR16 ]", false, "[H-TBGR16 ]", "[H-TBGR16]"},
        {"[name]", false, "[name]", "[NAME]"},
        {"[c-name] [NAME]", false, "[c-name]", "[C-NAME]"},
        {"[row]", false, nullptr, nullptr},   // [ROW] is a wildcard with --palette only
        {"[row]", true, "[row]", "[ROW]"},
        {"[H-RGB16] [r g b] [[R]] [", false, nullptr, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.templateText);
        const std::optional<NearMissWildcard> found = findNearMissWildcard(c.templateText, c.palette);
        // Rows that expect no warning hold null pointers, so presence is settled here before the
        // texts are compared.
        ASSERT_EQ(found.has_value(), c.written != nullptr);
        if (found) {
            EXPECT_EQ(found->written, c.written);
            EXPECT_EQ(found->meant, c.meant);
        }
    }
}

}  // namespace
