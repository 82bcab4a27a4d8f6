#include "colour/formats.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>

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
