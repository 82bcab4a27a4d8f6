// LVGL character maps cut from a font's codes, worked by hand: long runs are FORMAT0_TINY
// maps of their own, the codes between them SPARSE_TINY lists, and no map spans past the
// 16-bit fields of lv_font_fmt_txt_cmap_t.
#include "font/lvgl_character_maps.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::vector<char32_t> run(char32_t first, char32_t last)
{
    std::vector<char32_t> codes;
    for (char32_t code = first; code <= last; ++code)
        codes.push_back(code);
    return codes;
}

std::vector<char32_t> joined(std::vector<std::vector<char32_t>> parts)
{
    std::vector<char32_t> codes;
    for (const auto& part : parts)
        codes.insert(codes.end(), part.begin(), part.end());
    return codes;
}

// "start+length@id tiny" or "start+length@id sparse[offsets]" for each map.
std::string described(const std::vector<LvglCharacterMap>& maps)
{
    std::string text;
    for (const LvglCharacterMap& map : maps) {
        text += std::to_string(map.rangeStart) + "+" + std::to_string(map.rangeLength) + "@" + std::to_string(map.glyphIdStart);
        if (map.type == LvglMapType::Format0Tiny) {
            text += " tiny; ";
            continue;
        }
        text += " sparse[";
        for (const std::uint16_t& offset : map.codeOffsets)
            text += std::to_string(offset) + (&offset == &map.codeOffsets.back() ? "" : ",");
        text += "]; ";
    }
    return text;
}

}  // namespace

TEST(FontCharacterMaps, RunsAndScatteredCodesGetTheMapsThatHoldThemSmallest)
{
    struct Case { const char* what; std::vector<char32_t> codes; const char* maps; };
    const Case cases[] = {
        {"printable ASCII", run(0x20, 0x7E), "32+95@1 tiny; "},
        {"one code", {0x20AC}, "8364+1@1 sparse[0]; "},
        {"a short run stays in the list", run(0x41, 0x50), "65+16@1 sparse[0,1,2,3,4,5,6,7,8,9,10,11,12,13,14,15]; "},
        {"21 codes make a run", run(0x41, 0x55), "65+21@1 tiny; "},
        {"ASCII, then a degree sign and a bullet", joined({run(0x20, 0x7E), {0xB0, 0x2022}}), "32+95@1 tiny; 176+8051@96 sparse[0,8050]; "},
        {"a list, a run, a list", joined({{0x10, 0x12}, run(0x100, 0x120), {0x300}}),
         "16+3@1 sparse[0,2]; 256+33@3 tiny; 768+1@36 sparse[0]; "},
        // Offsets are 16-bit: a code 65535 or more past the list's start begins a new list.
        {"codes too far apart for one list", {0x10, 0x10 + 0xFFFE, 0x10 + 0xFFFF}, "16+65535@1 sparse[0,65534]; 65551+1@3 sparse[0]; "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(described(lvglCharacterMaps(c.codes)), c.maps);
    }
}

TEST(FontCharacterMaps, ARunLongerThanALengthFieldIsCutInTwo)
{
    const std::vector<LvglCharacterMap> maps = lvglCharacterMaps(run(0x10000, 0x1FFFF));
    ASSERT_EQ(maps.size(), 2u);
    EXPECT_EQ(described(maps), "65536+65535@1 tiny; 131071+1@65536 sparse[0]; ");
}
