/*
 * Writes a font as C source text, appending to one string from top to bottom. Arrays come before
 * the structures that point to them, since C needs a name declared before its use, and the
 * lv_font_t that ties them together comes last. The bitmaps, maps and kerning are worked out
 * beforehand by lvglFontParts(), and its refusal is returned before any text is written. The sizes
 * reported are reckoned from the counts of items, not from the length of the text.
 */
#include "font/lvgl_font_form.h"

#include "font/character_set.h"
#include "font/comment_text.h"
#include "font/lvgl_font_parts.h"
#include "picture/forms/form_text.h"

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// What lv_font_conv's sizes count: a glyph description is 8 bytes, a map 20 on a 32-bit board.
constexpr std::size_t GlyphDescriptionBytes = 8;
constexpr std::size_t MapBytes = 20;

// ofs_y is the bottom edge of the box, while a Glyph keeps its top: a top of 9 and a height of 12
// give -3, a box reaching 3 px below the baseline. snprintf() cuts a line at 159 characters, so a
// longer format needs a larger buffer.
void appendGlyphDescription(std::string& out, std::uint64_t bitmapIndex, const Glyph& glyph)
{
    char line[160];
    std::snprintf(line, sizeof line,
                  "    {.bitmap_index = %llu, .adv_w = %ld, .box_w = %d, .box_h = %d, .ofs_x = %d, .ofs_y = %d},   /* %s */\n",
                  static_cast<unsigned long long>(bitmapIndex), glyph.advanceSixteenths(), glyph.width, glyph.height, glyph.left,
                  glyph.top - glyph.height, codePointName(glyph.code).c_str());
    out += line;
}

// Goes over the maps twice, first for the offset lists and then for the table that names them. A
// list is numbered by its map's index, so the numbers may skip: a dense map followed by a sparse
// one gives only _unicode_list_1.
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
        // The table picks the list by type, while the loop above writes one wherever there are
        // offsets. The two agree because a sparse map from lvglCharacterMaps() holds at least its
        // first code.
        const bool sparse = map.type == LvglMapType::SparseTiny;
        out += "    {.range_start = " + std::to_string(map.rangeStart) + ", .range_length = " + std::to_string(map.rangeLength) +
               ", .glyph_id_start = " + std::to_string(map.glyphIdStart) + ",\n     .unicode_list = " +
               (sparse ? name + "_unicode_list_" + std::to_string(k) : std::string("NULL")) +
               ", .glyph_id_ofs_list = NULL, .list_length = " + std::to_string(map.codeOffsets.size()) +
               ", .type = " + (sparse ? "LV_FONT_FMT_TXT_CMAP_SPARSE_TINY" : "LV_FONT_FMT_TXT_CMAP_FORMAT0_TINY") + "},\n";
    }
    out += "};\n";
}

// An empty text means the font has no kerning; writeLvglFont() then writes NULL for kern_dsc and 0
// for kern_scale.
struct KernTable {
    std::string text;
    std::size_t bytes = 0;
};

KernTable kernTable(const LvglKerning& kerning, const std::string& name)
{
    KernTable table;
    if (kerning.values.empty())
        return table;
    std::string ids, values;
    ArrayLines idLines(16), valueLines(16);
    // The ids are one flat array, two for each pair, and the digits follow the element type: 4 for
    // uint16_t, 2 for uint8_t.
    for (std::uint16_t id : kerning.glyphIds)
        idLines.addHex(ids, id, kerning.wideIds ? 4 : 2);
    for (std::int8_t value : kerning.values)
        valueLines.addDecimal(values, value);
    idLines.finish(ids);
    valueLines.finish(values);
    const std::size_t count = kerning.values.size();
    // glyph_ids_size is a flag and no byte count: 0 for 8-bit ids, 1 for 16-bit ones. It must
    // match the type the id array is declared with, or LVGL reads the ids at the wrong width.
    table.text = "\n/* Kerning: pairs of glyph ids, left then right, and their values in 1/16 px times kern_scale / 16. */\n"
                 "static const " + std::string(kerning.wideIds ? "uint16_t " : "uint8_t ") + name + "_kern_pair_glyph_ids[] = {\n" + ids + "};\n\n"
                 "static const int8_t " + name + "_kern_pair_values[] = {\n" + values + "};\n\n"
                 "static const lv_font_fmt_txt_kern_pair_t " + name + "_kern_pairs = {\n"
                 "    .glyph_ids = " + name + "_kern_pair_glyph_ids,\n"
                 "    .values = " + name + "_kern_pair_values,\n"
                 "    .pair_cnt = " + std::to_string(count) + ",\n"
                 "    .glyph_ids_size = " + (kerning.wideIds ? "1" : "0") + ",\n"
                 "};\n";
    // Two ids and a value of one byte make 3 bytes a pair, or 5 with wide ids. The 12 are the pair
    // structure on a 32-bit board: two pointers and a word for the count and flag. Ten narrow
    // pairs take 42 bytes.
    table.bytes = count * (kerning.wideIds ? 5 : 3) + 12;
    return table;
}

}  // namespace

WrittenFont writeLvglFont(const GlyphFont& font, const FontDescription& description, LvglVersion version)
{
    LvglFontParts parts = lvglFontParts(font, description, version == LvglVersion::Eight ? "lvgl8" : "lvgl9");
    if (!parts.problem.empty())
        return refusedFont(std::move(parts.problem));
    const std::string& bitmaps = parts.bitmaps;
    const std::vector<LvglCharacterMap>& maps = parts.maps;
    const bool needsLarge = parts.needsLargeFields;

    // Starts the name of each array and structure below and is the font's own name, so it must be
    // a valid C identifier.
    const std::string& name = description.name;
    WrittenFont written;
    std::string& out = written.bytes;
    // The origin stands in a // comment, which a line break would end, so it goes through
    // commentText(). The fallback for LV_ATTRIBUTE_LARGE_CONST lets the bitmap's declaration
    // compile where LVGL's headers leave it undefined.
    out = "// " + name + ": an LVGL " + (version == LvglVersion::Eight ? "8" : "9") + " font, " + std::to_string(font.glyphs.size()) +
          " characters at " + std::to_string(description.bits) + " bits a pixel" + (description.compressed ? ", compressed" : "") + ", a " + std::to_string(font.lines.lineHeight()) +
          " px line, from " + commentText(description.origin) + "\n"
          "#ifdef LV_LVGL_H_INCLUDE_SIMPLE\n#include \"lvgl.h\"\n#else\n#include \"lvgl/lvgl.h\"\n#endif\n\n"
          "#ifndef LV_ATTRIBUTE_LARGE_CONST\n#define LV_ATTRIBUTE_LARGE_CONST\n#endif\n";
    // These checks have to follow the include, which brings in the settings: the preprocessor
    // takes an undefined name as 0, so placed earlier they would stop every build.
    if (description.compressed)
        out += "\n#if !LV_USE_FONT_COMPRESSED\n#error \"" + name + " is compressed: set LV_USE_FONT_COMPRESSED 1 in lv_conf.h\"\n#endif\n";
    if (needsLarge)
        out += "\n#if !LV_FONT_FMT_TXT_LARGE\n#error \"" + name + " needs LV_FONT_FMT_TXT_LARGE 1 in lv_conf.h: its glyphs pass the small fields\"\n#endif\n";
    out += "\nstatic LV_ATTRIBUTE_LARGE_CONST const uint8_t " + name + "_glyph_bitmap[] = {\n";
    appendBitmapItems(out, bitmaps, 16);
    // The entry written here for glyph 0 moves each glyph up by one: font.glyphs[0] is glyph 1,
    // the number the maps start from.
    out += "};\n\n/* Glyph 0 stands for none. ofs_y: the box's bottom row above the baseline. */\n"
           "static const lv_font_fmt_txt_glyph_dsc_t " + name + "_glyph_dsc[] = {\n"
           "    {.bitmap_index = 0, .adv_w = 0, .box_w = 0, .box_h = 0, .ofs_x = 0, .ofs_y = 0},\n";
    for (std::size_t k = 0; k < font.glyphs.size(); ++k)
        appendGlyphDescription(out, parts.bitmapIndexes[k], font.glyphs[k]);
    out += "};\n\n";
    appendMaps(out, name, maps);
    // Made before the descriptor, which needs to know whether there is a pair table to point to.
    const KernTable kern = kernTable(parts.kerning, name);
    out += kern.text;
    // Not const like the rest, since LVGL writes to it while drawing.
    if (version == LvglVersion::Eight)
        out += "\nstatic lv_font_fmt_txt_glyph_cache_t " + name + "_cache;\n";
    // C++ accepts designated initialisers only in the order the members are declared, so a new
    // field must go in at its place in LVGL's structure. kern_classes at 0 tells LVGL that
    // kern_dsc points to pairs. base_line is counted up from the bottom of the line, hence the
    // descender as a positive number.
    out += "\nstatic const lv_font_fmt_txt_dsc_t " + name + "_dsc = {\n"
           "    .glyph_bitmap = " + name + "_glyph_bitmap,\n"
           "    .glyph_dsc = " + name + "_glyph_dsc,\n"
           "    .cmaps = " + name + "_cmaps,\n"
           "    .kern_dsc = " + (kern.text.empty() ? std::string("NULL") : "&" + name + "_kern_pairs") + ",\n"
           "    .kern_scale = " + std::to_string(kern.text.empty() ? 0 : parts.kerning.scale) + ",\n"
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

    // At least 1 even when no glyph has a bitmap, as a C array cannot be empty.
    written.bitmapBytes = std::max<std::size_t>(bitmaps.size(), 1);
    std::size_t listBytes = 0;
    for (const LvglCharacterMap& map : maps)
        listBytes += 2 * map.codeOffsets.size();
    // The 1 added is glyph 0. For 95 glyphs in one dense map without kerning this gives 8 * 96 +
    // 20 = 788 bytes; each code in a sparse list adds 2. The descriptor and the lv_font_t are not
    // counted.
    written.tableBytes = GlyphDescriptionBytes * (font.glyphs.size() + 1) + MapBytes * maps.size() + listBytes + kern.bytes;
    return written;
}
