#include "colour/formats.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

namespace {

const ColorReadout White = computeReadout(makeColor24(255, 255, 255));
const ColorReadout PureBlue = computeReadout(makeColor24(0, 0, 255));
const ColorReadout Black = computeReadout(makeColor24(0, 0, 0));

TEST(FormatsTest, SevenFormatsForWhitePureBlueAndBlack)
{
    struct Case {
        OutputFormat format;
        const char* white;
        const char* pureBlue;
        const char* black;
    };
    // Reference texts; the template is the initial text of the template field.
    const Case cases[] = {
        {OutputFormat::Rgb, "255,255,255", "0,0,255", "0,0,0"},
        {OutputFormat::Rgb16bit, "255,255", "0,31", "0,0"},
        {OutputFormat::Word16, "65535", "31", "0"},
        {OutputFormat::Hex, "FFFFFF", "0000FF", "000000"},
        {OutputFormat::HexHash, "#FFFFFF", "#0000FF", "#000000"},
        {OutputFormat::TftMe, "TFT_RGBToColor16bit(255,255,255)", "TFT_RGBToColor16bit(0,0,255)",
         "TFT_RGBToColor16bit(0,0,0)"},
        {OutputFormat::YourString, "Your string 255 255 255 - 255 255 - 65535 - FF FF FF",
         "Your string 0 0 255 - 0 31 - 31 - 00 00 FF", "Your string 0 0 0 - 0 0 - 0 - 00 00 00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.white);
        EXPECT_EQ(formatText(c.format, White, InitialTemplate), c.white);
        EXPECT_EQ(formatText(c.format, PureBlue, InitialTemplate), c.pureBlue);
        EXPECT_EQ(formatText(c.format, Black, InitialTemplate), c.black);
    }
}

TEST(FormatsTest, OnlyTheTemplateFormatReadsTheTemplate)
{
    EXPECT_EQ(formatText(OutputFormat::Rgb, White, "[H-R]"), "255,255,255");
    EXPECT_EQ(formatText(OutputFormat::YourString, White, "[H-R]"), "FF");
    EXPECT_EQ(formatText(OutputFormat::YourString, White, ""), "");
}

TEST(FormatsTest, TemplateExpansion)
{
    struct Case {
        Color24 color;
        const char* templateText;
        const char* expected;
    };
    const Color24 white = makeColor24(255, 255, 255);
    const Case cases[] = {
        {white, "", ""},
        {white, "no wildcards here", "no wildcards here"},
        {white, "[R][R]", "255255"},
        {white, "[r] [16BW] [h-r] [Rg16]", "[r] [16BW] [h-r] [Rg16]"},
        {white, "[[R]]", "[255]"},
        {white, "[R[R]]", "[R255]"},
        {white, "[R", "[R"},
        {white, "My STRING IS ([RG16][GB16])", "My STRING IS (255255)"},
        {white, "TFT_Set_Pen([16bW], 3)", "TFT_Set_Pen(65535, 3)"},
        {white, "RED [H-R], GREEN [H-G], BLUE [H-B]", "RED FF, GREEN FF, BLUE FF"},
        {makeColor24(26, 13, 0), "[R]/[G]/[B] [RG16]/[GB16] [16bW] #[H-R][H-G][H-B]", "26/13/0 24/96 6240 #1A0D00"},
        // Step 2 forms [RG16] from the text around it, and step 4 then replaces it.
        {makeColor24(128, 16, 0), "[RG[G]]", "128"},
        // Step 5 forms [RG16] after its step has passed, so it stays.
        {makeColor24(0, 0, 128), "[RG[GB16]]", "[RG16]"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.templateText);
        EXPECT_EQ(expandTemplate(c.templateText, computeReadout(c.color)), c.expected);
    }
}

TEST(FormatsTest, HexadecimalWordWildcards)
{
    struct Case {
        const char* name;
        Color24 color;
        const char* word;        // [H-16bW]
        const char* highByte;    // [H-RG16]
        const char* lowByte;     // [H-GB16]
        const char* swapped;     // [H-16bS]
        const char* bgr;         // [H-BGR16]
        const char* truncated;   // [H-T16bW]
    };
    // The corner colours are the display libraries' published constants (TFT_RED 0xF800,
    // TFT_GREEN 0x07E0, TFT_BLUE 0x001F, TFT_WHITE 0xFFFF); the others were worked by hand
    // from the 5- and 6-bit step points, e.g. green 31 -> 31 * 63 / 255 = 7.66 -> 8 rounded,
    // 31 / 4 = 7 truncated.
    const Case cases[] = {
        {"black", makeColor24(0, 0, 0), "0000", "00", "00", "0000", "0000", "0000"},
        {"white", makeColor24(255, 255, 255), "FFFF", "FF", "FF", "FFFF", "FFFF", "FFFF"},
        {"pure red", makeColor24(255, 0, 0), "F800", "F8", "00", "00F8", "001F", "F800"},
        {"pure green", makeColor24(0, 255, 0), "07E0", "07", "E0", "E007", "07E0", "07E0"},
        {"pure blue", makeColor24(0, 0, 255), "001F", "00", "1F", "1F00", "F800", "001F"},
        {"orange", makeColor24(255, 128, 0), "FC00", "FC", "00", "00FC", "041F", "FC00"},
        // Green 31: 8 rounded (0xF900), 7 truncated (0xF8E0).
        {"red-orange", makeColor24(255, 31, 0), "F900", "F9", "00", "00F9", "011F", "F8E0"},
        // Grey swatches where every channel differs: 63 rounds up (8, 16, 8 against 7, 15, 7),
        // 240 rounds down (29, 59, 29 against 30, 60, 30).
        {"grey 63", makeColor24(63, 63, 63), "4208", "42", "08", "0842", "4208", "39E7"},
        {"grey 240", makeColor24(240, 240, 240), "EF7D", "EF", "7D", "7DEF", "EF7D", "F79E"},
        // Bytes 123 and 239 as the readout shows them.
        {"mid grey", makeColor24(125, 125, 125), "7BEF", "7B", "EF", "EF7B", "7BEF", "7BEF"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ColorReadout readout = computeReadout(c.color);
        EXPECT_EQ(expandTemplate("[H-16bW]", readout), c.word);
        EXPECT_EQ(expandTemplate("[H-RG16]", readout), c.highByte);
        EXPECT_EQ(expandTemplate("[H-GB16]", readout), c.lowByte);
        EXPECT_EQ(expandTemplate("[H-16bS]", readout), c.swapped);
        EXPECT_EQ(expandTemplate("[H-BGR16]", readout), c.bgr);
        EXPECT_EQ(expandTemplate("[H-T16bW]", readout), c.truncated);
    }
}

TEST(FormatsTest, TruncatedTwinsOfEveryWordForm)
{
    struct Case {
        const char* name;
        Color24 color;
        const char* decimal;   // [T16bW] [TRG16] [TGB16]
        const char* hex;       // [H-T16bW] [H-TRG16] [H-TGB16] [H-T16bS] [H-TBGR16]
    };
    // Truncation keeps the top 5, 6 and 5 bits. The first five are TFT_eSPI's published
    // color565() constants with the channels its header names (TFT_ORANGE 0xFDA0 for
    // 255,180,0 ...); swapped is the word's two bytes exchanged, as LovyanGFX's swap565()
    // and LVGL 8 with LV_COLOR_16_SWAP store it; BGR exchanges the 5-bit red and blue, as
    // ffmpeg's bgr565 packs them.
    const Case cases[] = {
        {"TFT_ORANGE", makeColor24(255, 180, 0), "64928 253 160", "FDA0 FD A0 A0FD 05BF"},
        {"TFT_GOLD", makeColor24(255, 215, 0), "65184 254 160", "FEA0 FE A0 A0FE 06BF"},
        {"TFT_PINK", makeColor24(255, 192, 203), "65049 254 25", "FE19 FE 19 19FE CE1F"},
        {"TFT_SILVER", makeColor24(192, 192, 192), "50712 198 24", "C618 C6 18 18C6 C618"},
        {"TFT_SKYBLUE", makeColor24(135, 206, 235), "34429 134 125", "867D 86 7D 7D86 EE70"},
        // Green 31 is 8 of 63 rounded (0xF900) but 7 truncated: 31 << 11 | 7 << 5 = 0xF8E0.
        {"red-orange", makeColor24(255, 31, 0), "63712 248 224", "F8E0 F8 E0 E0F8 00FF"},
        // Every channel rounds down where truncation gives 30, 60, 30.
        {"grey 240", makeColor24(240, 240, 240), "63390 247 158", "F79E F7 9E 9EF7 F79E"},
        {"white", makeColor24(255, 255, 255), "65535 255 255", "FFFF FF FF FFFF FFFF"},
        {"black", makeColor24(0, 0, 0), "0 0 0", "0000 00 00 0000 0000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ColorReadout readout = computeReadout(c.color);
        EXPECT_EQ(expandTemplate("[T16bW] [TRG16] [TGB16]", readout), c.decimal);
        EXPECT_EQ(expandTemplate("[H-T16bW] [H-TRG16] [H-TGB16] [H-T16bS] [H-TBGR16]", readout), c.hex);
    }
}

TEST(FormatsTest, TruncatedTwinsComeAfterTheFifteen)
{
    struct Case {
        Color24 color;
        const char* templateText;
        const char* expected;
    };
    const Case cases[] = {
        // Red 16 forms [T16bW] at the first step; its own step, later, replaces it: 2 << 11.
        {makeColor24(16, 0, 0), "[T[R]bW]", "4096"},
        // Truncated high byte 0x16 (red 2, green 48 of 63) forms [H-16bW] after its step: it stays.
        {makeColor24(16, 192, 0), "[H-[H-TRG16]bW]", "[H-16bW]"},
        {makeColor24(255, 31, 0), "[16bW]/[T16bW] [H-16bS]/[H-T16bS]", "63744/63712 00F9/E0F8"},
        {makeColor24(255, 31, 0), "[t16bw] [H-TBGR] [TRG16", "[t16bw] [H-TBGR] [TRG16"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.templateText);
        EXPECT_EQ(expandTemplate(c.templateText, computeReadout(c.color)), c.expected);
        // Exactly the room it asks for, so that a sanitizer build catches a write past it.
        const PreparedTemplate prepared(c.templateText);
        std::vector<char> room(prepared.longestExpansion());
        EXPECT_EQ(std::string(room.data(), prepared.expandAt(room.data(), computeReadoutNumbers(c.color))), c.expected);
    }
}

TEST(FormatsTest, HexadecimalWordWildcardsBesideTheNine)
{
    struct Case {
        Color24 color;
        const char* templateText;
        const char* expected;
    };
    const Color24 orange = makeColor24(255, 128, 0);
    const Case cases[] = {
        {orange, "tft.fillScreen(0x[H-16bW]);", "tft.fillScreen(0xFC00);"},
        {orange, "[16bW][H-16bW][H-T16bW]", "64512FC00FC00"},
        {orange, "0x[H-RG16], 0x[H-GB16] [RG16],[GB16]", "0xFC, 0x00 252,0"},
        {orange, "[H-16bW[H-16bW]]", "[H-16bWFC00]"},
        {orange, "[h-16bw] [H-16BW] [H-RGB16]", "[h-16bw] [H-16BW] [H-RGB16]"},
        // Red, green or blue 16 completes a hexadecimal wildcard, whose step comes later.
        {makeColor24(16, 0, 0), "[H-[R]bW]", "1000"},
        {makeColor24(0, 16, 0), "[H-T[G]bW]", "0080"},
        {makeColor24(0, 0, 16), "[H-[B]bS]", "0200"},
        // Low byte 0x16 forms [H-16bW] after its step has passed, so it stays.
        {makeColor24(0, 0, 181), "[H-[H-GB16]bW]", "[H-16bW]"},
        // Inside the brackets of a would-be hexadecimal wildcard, the decimal one is replaced.
        {makeColor24(255, 255, 255), "[H-[16bW]]", "[H-65535]"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.templateText);
        EXPECT_EQ(expandTemplate(c.templateText, computeReadout(c.color)), c.expected);
    }
}

TEST(FormatsTest, ReplaceAllScansOnceLeftToRight)
{
    struct Case {
        const char* text;
        const char* wildcard;
        const char* replacement;
        const char* expected;
    };
    const Case cases[] = {
        {"", "[R]", "255", ""},
        {"[R]", "[R]", "", ""},
        {"[R]", "[R]", "[R][R]", "[R][R]"},   // never looks into what it just inserted
        {"aaa", "aa", "b", "ba"},              // no overlapping matches
        {"x[R]y[R]z", "[R]", "7", "x7y7z"},
        {"[R", "[R]", "7", "[R"},
        {"text", "", "7", "text"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " / " + c.wildcard);
        EXPECT_EQ(replaceAll(c.text, c.wildcard, c.replacement), c.expected);
    }
}

TEST(FormatsTest, MegabyteTemplateExpandsInMilliseconds)
{
    const std::string unit = "[R] [G] [B] [16bW] [H-R] plain text ";
    const std::string expandedUnit = "255 255 255 65535 FF plain text ";
    std::string templateText;
    std::string expected;
    while (templateText.size() < 1024 * 1024) {
        templateText += unit;
        expected += expandedUnit;
    }

    const auto start = std::chrono::steady_clock::now();
    const std::string expanded = expandTemplate(templateText, White);
    const auto elapsed = std::chrono::steady_clock::now() - start;

    EXPECT_EQ(expanded, expected);
    // A find-and-erase loop takes over a second here; one pass per step takes tens of
    // milliseconds, even in a sanitizer build.
    EXPECT_LT(elapsed, std::chrono::milliseconds(500));
}

}  // namespace
