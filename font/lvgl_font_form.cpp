#include "font/lvgl_font_form.h"

#include "font/character_set.h"
#include "font/glyph_bits.h"
#include "font/lvgl_character_maps.h"
#include "font/lvgl_compression.h"
#include "font/comment_text.h"
#include "picture/forms/form_text.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

namespace {

// lv_font_fmt_txt_glyph_dsc_t's fields with LV_FONT_FMT_TXT_LARGE 0 and 1.
struct GlyphFieldLimits {
    std::uint64_t bitmapIndex;   // past the last
    long advance;                // in 1/16 px, past the last
    int box;
    int offset;                  // either way from 0
};
constexpr GlyphFieldLimits SmallFields{1u << 20, 1 << 12, 255, 127};
constexpr GlyphFieldLimits LargeFields{std::uint64_t{1} << 32, 1L << 31, 65535, 32767};

// Glyph ids are 16-bit, and id 0 stands for no glyph.
constexpr std::size_t MostGlyphs = 0xFFFF;
// cmap_num is 9 bits.
constexpr std::size_t MostMaps = 511;

// What lv_font_conv's sizes count: a glyph description is 8 bytes, a map 20 on a 32-bit board.
constexpr std::size_t GlyphDescriptionBytes = 8;
constexpr std::size_t MapBytes = 20;

bool fitsFields(const Glyph& glyph, std::uint64_t bitmapIndex, const GlyphFieldLimits& limits)
{
    const int bottom = glyph.top - glyph.height;
    return bitmapIndex < limits.bitmapIndex && glyph.advanceSixteenths() >= 0 && glyph.advanceSixteenths() < limits.advance &&
           glyph.width <= limits.box && glyph.height <= limits.box && glyph.left >= -limits.offset - 1 &&
           glyph.left <= limits.offset && bottom >= -limits.offset - 1 && bottom <= limits.offset;
}

WrittenFont refused(std::string problem)
{
    WrittenFont written;
    written.problem = std::move(problem);
    return written;
}

void appendGlyphDescription(std::string& out, std::uint64_t bitmapIndex, const Glyph& glyph)
{
    char line[160];
    std::snprintf(line, sizeof line,
                  "    {.bitmap_index = %llu, .adv_w = %ld, .box_w = %d, .box_h = %d, .ofs_x = %d, .ofs_y = %d},   /* %s */\n",
                  static_cast<unsigned long long>(bitmapIndex), glyph.advanceSixteenths(), glyph.width, glyph.height, glyph.left,
                  glyph.top - glyph.height, codePointName(glyph.code).c_str());
    out += line;
}

void appendMaps(std::string& out, const std::string& name, const std::vector<LvglCharacterMap>& maps)
{
    for (std::size_t k = 0; k < maps.size(); ++k) {
        if (maps[k].codeOffsets.empty())
            continue;
        out += "static const uint16_t " + name + "_unicode_list_" + std::to_string(k) + "[] = {\n";
        ArrayLines lines(10);
        for (std::uint16_t offset : maps[k].codeOffsets)
            lines.addHex(out, offset, 4);
        lines.finish(out);
        out += "};\n\n";
    }
    out += "static const lv_font_fmt_txt_cmap_t " + name + "_cmaps[] = {\n";
    for (std::size_t k = 0; k < maps.size(); ++k) {
        const LvglCharacterMap& map = maps[k];
        const bool sparse = map.type == LvglMapType::SparseTiny;
        out += "    {.range_start = " + std::to_string(map.rangeStart) + ", .range_length = " + std::to_string(map.rangeLength) +
               ", .glyph_id_start = " + std::to_string(map.glyphIdStart) + ",\n     .unicode_list = " +
               (sparse ? name + "_unicode_list_" + std::to_string(k) : std::string("NULL")) +
               ", .glyph_id_ofs_list = NULL, .list_length = " + std::to_string(map.codeOffsets.size()) +
               ", .type = " + (sparse ? "LV_FONT_FMT_TXT_CMAP_SPARSE_TINY" : "LV_FONT_FMT_TXT_CMAP_FORMAT0_TINY") + "},\n";
    }
    out += "};\n";
}

// LVGL's kern pairs: glyph ids as byte or 16-bit pairs, left then right in order, and int8_t
// values in 1/16 px times kern_scale / 16 (12.4), which grows past 16 only for kerning past
// 7.5 px either way, as lv_font_conv scales it.
struct KernTable {
    std::string text;
    unsigned scale = 0;
    std::size_t bytes = 0;
};

KernTable kernTable(const GlyphFont& font, const std::string& name)
{
    KernTable table;
    double largest = 0;
    for (const KerningPair& pair : font.kerning)
        largest = std::max(largest, std::abs(pair.pixels));
    table.scale = largest < 7.5 ? 16 : static_cast<unsigned>(std::ceil(largest / 7.5 * 16));
    const bool wideIds = font.glyphs.size() > 255;
    std::string ids, values;
    ArrayLines idLines(16), valueLines(16);
    std::size_t count = 0;
    for (const KerningPair& pair : font.kerning) {
        const long value = std::lround(pair.pixels * 256 / table.scale);
        if (value == 0)
            continue;
        ++count;
        for (const std::size_t index : {pair.left, pair.right})
            idLines.addHex(ids, static_cast<unsigned>(index + 1), wideIds ? 4 : 2);
        valueLines.addDecimal(values, value);
    }
    if (count == 0)
        return table;
    idLines.finish(ids);
    valueLines.finish(values);
    table.text = "\n/* Kerning: pairs of glyph ids, left then right, and their values in 1/16 px times kern_scale / 16. */\n"
                 "static const " + std::string(wideIds ? "uint16_t " : "uint8_t ") + name + "_kern_pair_glyph_ids[] = {\n" + ids + "};\n\n"
                 "static const int8_t " + name + "_kern_pair_values[] = {\n" + values + "};\n\n"
                 "static const lv_font_fmt_txt_kern_pair_t " + name + "_kern_pairs = {\n"
                 "    .glyph_ids = " + name + "_kern_pair_glyph_ids,\n"
                 "    .values = " + name + "_kern_pair_values,\n"
                 "    .pair_cnt = " + std::to_string(count) + ",\n"
                 "    .glyph_ids_size = " + (wideIds ? "1" : "0") + ",\n"
                 "};\n";
    table.bytes = count * (wideIds ? 5 : 3) + 12;
    return table;
}

}  // namespace

WrittenFont writeLvglFont(const GlyphFont& font, const FontDescription& description, LvglVersion version)
{
    const std::string format = version == LvglVersion::Eight ? "lvgl8: " : "lvgl9: ";
    if (font.glyphs.size() > MostGlyphs)
        return refused(format + "LVGL numbers glyphs in 16 bits: at most 65535 characters");
    std::vector<char32_t> codes;
    for (const Glyph& glyph : font.glyphs)
        codes.push_back(glyph.code);
    const std::vector<LvglCharacterMap> maps = lvglCharacterMaps(codes);
    if (maps.size() > MostMaps)
        return refused(format + "the characters fall into " + std::to_string(maps.size()) +
                       " separate ranges, more than LVGL's 511 character maps: ask for fewer, or for whole ranges");

    std::string bitmaps;
    std::vector<std::uint64_t> indexes;
    bool needsLarge = false;
    for (const Glyph& glyph : font.glyphs) {
        if (!fitsFields(glyph, bitmaps.size(), LargeFields))
            return refused(format + codePointName(glyph.code) + " is past what LVGL's glyph descriptions hold (" +
                           std::to_string(glyph.width) + "x" + std::to_string(glyph.height) + " px)");
        needsLarge = needsLarge || !fitsFields(glyph, bitmaps.size(), SmallFields);
        indexes.push_back(bitmaps.size());
        if (description.compressed)
            appendCompressedGlyph(glyph, description.bits, bitmaps);
        else
            appendGlyphBits(glyph, description.bits, bitmaps);
    }
    // LVGL's get_bits() reads the byte after a value that ends on a byte's last bit.
    if (description.compressed)
        bitmaps += '\0';

    const std::string& name = description.name;
    WrittenFont written;
    std::string& out = written.bytes;
    out = "// " + name + ": an LVGL " + (version == LvglVersion::Eight ? "8" : "9") + " font, " + std::to_string(font.glyphs.size()) +
          " characters at " + std::to_string(description.bits) + " bits a pixel" + (description.compressed ? ", compressed" : "") + ", a " + std::to_string(font.lines.lineHeight()) +
          " px line, from " + commentText(description.origin) + "\n"
          "#ifdef LV_LVGL_H_INCLUDE_SIMPLE\n#include \"lvgl.h\"\n#else\n#include \"lvgl/lvgl.h\"\n#endif\n\n"
          "#ifndef LV_ATTRIBUTE_LARGE_CONST\n#define LV_ATTRIBUTE_LARGE_CONST\n#endif\n";
    if (description.compressed)
        out += "\n#if !LV_USE_FONT_COMPRESSED\n#error \"" + name + " is compressed: set LV_USE_FONT_COMPRESSED 1 in lv_conf.h\"\n#endif\n";
    if (needsLarge)
        out += "\n#if !LV_FONT_FMT_TXT_LARGE\n#error \"" + name + " needs LV_FONT_FMT_TXT_LARGE 1 in lv_conf.h: its glyphs pass the small fields\"\n#endif\n";
    out += "\nstatic LV_ATTRIBUTE_LARGE_CONST const uint8_t " + name + "_glyph_bitmap[] = {\n";
    ArrayLines lines(16);
    for (unsigned char byte : bitmaps)
        lines.addHex(out, byte, 2);
    if (bitmaps.empty())
        lines.addHex(out, 0, 2);   // C has no empty array; no glyph reads this byte
    lines.finish(out);
    out += "};\n\n/* Glyph 0 stands for none. ofs_y: the box's bottom row above the baseline. */\n"
           "static const lv_font_fmt_txt_glyph_dsc_t " + name + "_glyph_dsc[] = {\n"
           "    {.bitmap_index = 0, .adv_w = 0, .box_w = 0, .box_h = 0, .ofs_x = 0, .ofs_y = 0},\n";
    for (std::size_t k = 0; k < font.glyphs.size(); ++k)
        appendGlyphDescription(out, indexes[k], font.glyphs[k]);
    out += "};\n\n";
    appendMaps(out, name, maps);
    const KernTable kern = kernTable(font, name);
    out += kern.text;
    if (version == LvglVersion::Eight)
        out += "\nstatic lv_font_fmt_txt_glyph_cache_t " + name + "_cache;\n";
    out += "\nstatic const lv_font_fmt_txt_dsc_t " + name + "_dsc = {\n"
           "    .glyph_bitmap = " + name + "_glyph_bitmap,\n"
           "    .glyph_dsc = " + name + "_glyph_dsc,\n"
           "    .cmaps = " + name + "_cmaps,\n"
           "    .kern_dsc = " + (kern.text.empty() ? std::string("NULL") : "&" + name + "_kern_pairs") + ",\n"
           "    .kern_scale = " + std::to_string(kern.text.empty() ? 0 : kern.scale) + ",\n"
           "    .cmap_num = " + std::to_string(maps.size()) + ",\n"
           "    .bpp = " + std::to_string(description.bits) + ",\n"
           "    .kern_classes = 0,\n"
           "    .bitmap_format = " + (description.compressed ? "1" : "0") + ",\n" +
           (version == LvglVersion::Eight ? "    .cache = &" + name + "_cache,\n" : std::string()) +
           "};\n\n"
           "/* Declared first so that C++ gives it external linkage, as LV_FONT_DECLARE expects. */\n"
           "extern const lv_font_t " + name + ";\n"
           "const lv_font_t " + name + " = {\n"
           "    .get_glyph_dsc = lv_font_get_glyph_dsc_fmt_txt,\n"
           "    .get_glyph_bitmap = lv_font_get_bitmap_fmt_txt,\n"
           "    .line_height = " + std::to_string(font.lines.lineHeight()) + ",\n"
           "    .base_line = " + std::to_string(font.lines.descender) + ",\n"
           "    .subpx = LV_FONT_SUBPX_NONE,\n"
           "    .underline_position = " + std::to_string(font.lines.underlinePosition) + ",\n"
           "    .underline_thickness = " + std::to_string(font.lines.underlineThickness) + ",\n"
           "    .dsc = &" + name + "_dsc,\n"
           "    .fallback = NULL,\n"
           "    .user_data = NULL,\n"
           "};\n";

    written.bitmapBytes = std::max<std::size_t>(bitmaps.size(), 1);
    std::size_t listBytes = 0;
    for (const LvglCharacterMap& map : maps)
        listBytes += 2 * map.codeOffsets.size();
    written.tableBytes = GlyphDescriptionBytes * (font.glyphs.size() + 1) + MapBytes * maps.size() + listBytes + kern.bytes;
    return written;
}
