// The character maps of an LVGL font (lv_font_fmt_txt_cmap_t): the glyphs, numbered from 1
// in code order, cut into maps that each cover a span of codes. A long run of consecutive
// codes is a FORMAT0_TINY map (glyph = start + code offset), the codes between such runs
// go into SPARSE_TINY maps (a sorted list of code offsets). Pure.
#pragma once

#include <cstdint>
#include <vector>

// LVGL's lv_font_fmt_txt_cmap_type_t values.
enum class LvglMapType : std::uint8_t { Format0Tiny = 2, SparseTiny = 3 };

struct LvglCharacterMap {
    char32_t rangeStart = 0;
    std::uint32_t rangeLength = 0;   // codes from rangeStart the map covers, at most 65535
    std::uint32_t glyphIdStart = 0;
    LvglMapType type = LvglMapType::Format0Tiny;
    std::vector<std::uint16_t> codeOffsets;   // SparseTiny: each code minus rangeStart
};

// `codes` sorted and each once; the maps' spans never overlap, as LVGL takes the first map
// whose span holds a code as the one that has it or not.
std::vector<LvglCharacterMap> lvglCharacterMaps(const std::vector<char32_t>& codes);
