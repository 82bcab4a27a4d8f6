/*
 * Builds the whole font in memory from the parts the C fonts share. The glyphs are measured first,
 * because their bit fields have one width throughout the font. The records are then packed at
 * those widths while their starts are noted, and "loca" and "head" come from the results. Only at
 * the end are the sections joined, so "head" can stand first though it depends on the others. If
 * the parts report a problem, it is returned with no bytes.
 */
#include "font/lvgl_binary_font.h"

#include "font/high_first_bits.h"
#include "font/lvgl_font_parts.h"

#include <algorithm>
#include <cstdint>
#include <string_view>

namespace {

constexpr std::uint32_t FormatVersion = 1;
// advance_width_format 1: advances in 1/16 px, as the C fonts keep them, so that text set in
// either lays out alike (lv_font_conv's binary fonts hold whole pixels, cut down).
constexpr std::uint8_t AdvanceInSixteenths = 1;
// compression_id is lv_font_fmt_txt_bitmap_format_t: 1 is run-length coded after the row XOR.
constexpr std::uint8_t Compressed = 1;

// Takes the low `bytes` bytes of the value and drops the rest: 0x1234 in 2 bytes goes out as 34
// 12.
void appendLittle(std::string& out, std::uint64_t value, int bytes)
{
    for (int k = 0; k < bytes; ++k)
        out += static_cast<char>(value >> (8 * k) & 0xFFu);
}

// The section's length, its own 8 bytes counted and the data padded to 4 bytes.
void appendSection(std::string& out, std::string_view label, std::string data)
{
    // Rounds up to a multiple of 4 before the length is taken, so the length counts the padding: 5
    // bytes of data become 8, and 16 is written.
    data.resize((data.size() + 3) / 4 * 4, '\0');
    appendLittle(out, data.size() + 8, 4);
    out += label;
    out += data;
}

// Gives 1 even for 0, so that no field is without bits; 5 needs 3. `largest` must not be negative,
// as the loop ends only once the shift has cleared it.
int unsignedBits(long largest)
{
    int bits = 1;
    while ((largest >> bits) != 0)
        ++bits;
    return bits;
}

// Two's complement bits enough for each value from -largest - 1 to largest.
int signedBits(long largest)
{
    return unsignedBits(largest) + 1;
}

struct FieldBits {
    int advance = 1;
    int offset = 1;
    int box = 1;
    int total() const { return advance + 2 * offset + 2 * box; }
};

// Finds the narrowest widths that hold every glyph. The two offsets share one width and so do the
// two box sides, so a single wide glyph widens the records of all.
FieldBits fieldBits(const GlyphFont& font)
{
    long advance = 0, offset = 0, box = 0;
    for (const Glyph& glyph : font.glyphs) {
        advance = std::max(advance, glyph.advanceSixteenths());
        // A negative value is folded onto the positive one that needs as many bits: -8 counts as 7
        // and fits 4 signed bits (-8 to 7), while 8 itself needs 5.
        for (long value : {long{glyph.left}, long{glyph.top - glyph.height}})
            offset = std::max(offset, value < 0 ? -value - 1 : value);
        box = std::max({box, long{glyph.width}, long{glyph.height}});
    }
    return {unsignedBits(advance), signedBits(offset), unsignedBits(box)};
}

std::string characterMaps(const std::vector<LvglCharacterMap>& maps)
{
    // List positions are counted from the section's start, so the length and label that
    // appendSection() puts in front later are included here.
    constexpr std::size_t SectionHead = 8 + 4;   // length, label, the maps' count
    // The sum of the fields written for each map below; a field added there must be added here, or
    // the list positions point wrong.
    constexpr std::size_t MapRecord = 16;
    std::string records, lists;
    appendLittle(records, maps.size(), 4);
    // The lists follow the last record: with two maps the first list is at 12 + 2 * 16 = 44. A map
    // without a list gets 0 for its position.
    std::size_t listAt = SectionHead + MapRecord * maps.size();
    for (const LvglCharacterMap& map : maps) {
        appendLittle(records, map.codeOffsets.empty() ? 0 : listAt + lists.size(), 4);
        appendLittle(records, map.rangeStart, 4);
        appendLittle(records, map.rangeLength, 2);
        appendLittle(records, map.glyphIdStart, 2);
        appendLittle(records, map.codeOffsets.size(), 2);
        records += static_cast<char>(map.type);
        records += '\0';
        for (std::uint16_t offset : map.codeOffsets)
            appendLittle(lists, offset, 2);
    }
    return records + lists;
}

// Glyph 0, no glyph, then each glyph's fields and bitmap; `starts` gets where each begins,
// counted from the section's start as "loca" holds them.
std::string glyphRecords(const GlyphFont& font, const LvglFontParts& parts, const FieldBits& bits, std::vector<std::uint32_t>& starts)
{
    constexpr std::size_t SectionHead = 8;
    std::string records;
    // Each record has a writer of its own and so starts on a whole byte, as "loca" can only point
    // to bytes. The bitmap does not: with widths of 9, 4 and 5 the fields take 9 + 8 + 10 = 27
    // bits, and the bitmap goes on after 3 bits of the fourth byte.
    const auto record = [&](const Glyph& glyph, std::string_view bitmap) {
        starts.push_back(static_cast<std::uint32_t>(SectionHead + records.size()));
        std::string one;
        HighFirstBits out(one);
        out.put(static_cast<std::uint32_t>(glyph.advanceSixteenths()), bits.advance);
        // The cast keeps the two's complement and put() takes its low bits: -3 in 4 bits is 1101.
        out.put(static_cast<std::uint32_t>(glyph.left), bits.offset);
        out.put(static_cast<std::uint32_t>(glyph.top - glyph.height), bits.offset);
        out.put(static_cast<std::uint32_t>(glyph.width), bits.box);
        out.put(static_cast<std::uint32_t>(glyph.height), bits.box);
        for (unsigned char byte : bitmap)
            out.put(byte, 8);
        records += one;
    };
    // An empty glyph takes id 0, so that font.glyphs[k] gets id k + 1, as the character maps
    // number them.
    record(Glyph{}, {});
    for (std::size_t k = 0; k < font.glyphs.size(); ++k) {
        const std::size_t from = parts.bitmapIndexes[k];
        // A bitmap ends where the next begins, the last one at the end of all; the indexes must
        // therefore be in rising order.
        const std::size_t to = k + 1 < font.glyphs.size() ? parts.bitmapIndexes[k + 1] : parts.bitmaps.size();
        record(font.glyphs[k], std::string_view(parts.bitmaps).substr(from, to - from));
    }
    return records;
}

std::string kernPairs(const LvglKerning& kerning)
{
    std::string data;
    data += '\0';   // kern_format_type 0: sorted pairs
    data.append(3, '\0');
    // The count is of pairs, while glyphIds holds two ids for each: all ids are written first,
    // then all values.
    appendLittle(data, kerning.values.size(), 4);
    for (std::uint16_t id : kerning.glyphIds)
        appendLittle(data, id, kerning.wideIds ? 2 : 1);
    for (std::int8_t value : kerning.values)
        data += static_cast<char>(value);
    return data;
}

}  // namespace

WrittenFont writeLvglBinaryFont(const GlyphFont& font, const FontDescription& description)
{
    WrittenFont written;
    LvglFontParts parts = lvglFontParts(font, description, "lvgl9-bin");
    if (!parts.problem.empty()) {
        written.problem = std::move(parts.problem);
        return written;
    }
    if (parts.needsLargeFields)
        written.warning = "lvgl9-bin: the glyphs pass the fields LVGL keeps them in unless LV_FONT_FMT_TXT_LARGE is 1 in lv_conf.h";

    const FieldBits bits = fieldBits(font);
    std::vector<std::uint32_t> starts;
    const std::string glyphs = glyphRecords(font, parts, bits, starts);
    // The section's length is past every start, so it decides for all of them; they share one
    // width because "head" has a single flag for it.
    const bool wideStarts = glyphs.size() + 8 > 0xFFFF;
    std::string loca;
    appendLittle(loca, starts.size(), 4);
    for (std::uint32_t start : starts)
        appendLittle(loca, start, wideStarts ? 4 : 2);
    const bool kerned = !parts.kerning.values.empty();

    // Both begin at 0, so a font wholly above the baseline still has 0 as its lowest.
    int lowest = 0, highest = 0;
    for (const Glyph& glyph : font.glyphs) {
        lowest = std::min(lowest, glyph.top - glyph.height);
        highest = std::max(highest, glyph.top);
    }
    const LineMetrics& lines = font.lines;
    std::string head;
    appendLittle(head, FormatVersion, 4);
    // Must agree with the sections appended at the end: "cmap", "loca" and "glyf", then "kern"
    // only when there are pairs.
    appendLittle(head, kerned ? 4 : 3, 2);   // the sections after "head"
    appendLittle(head, static_cast<std::uint16_t>(lines.lineHeight()), 2);   // font_size
    appendLittle(head, static_cast<std::uint16_t>(lines.ascender), 2);
    // The 16-bit cast carries the sign: a descender of 4 is written as 0xFFFC.
    appendLittle(head, static_cast<std::uint16_t>(-lines.descender), 2);    // below the baseline: negative
    appendLittle(head, static_cast<std::uint16_t>(lines.ascender), 2);      // typo_ascent
    appendLittle(head, static_cast<std::uint16_t>(-lines.descender), 2);    // typo_descent
    appendLittle(head, 0, 2);                                                // typo_line_gap
    appendLittle(head, static_cast<std::uint16_t>(lowest), 2);
    appendLittle(head, static_cast<std::uint16_t>(highest), 2);
    appendLittle(head, 0, 2);   // default_advance_width: every glyph has its own
    appendLittle(head, kerned ? parts.kerning.scale : 0, 2);
    head += static_cast<char>(wideStarts ? 1 : 0);             // index_to_loc_format
    head += static_cast<char>(parts.kerning.wideIds ? 1 : 0);  // glyph_id_format
    head += static_cast<char>(AdvanceInSixteenths);
    head += static_cast<char>(description.bits);
    head += static_cast<char>(bits.offset);
    head += static_cast<char>(bits.box);
    head += static_cast<char>(bits.advance);
    head += static_cast<char>(description.compressed ? Compressed : 0);
    head += '\0';   // subpixels_mode: none
    head += '\0';   // padding
    appendLittle(head, static_cast<std::uint16_t>(lines.underlinePosition), 2);
    appendLittle(head, static_cast<std::uint16_t>(lines.underlineThickness), 2);

    std::string& out = written.bytes;
    appendSection(out, "head", std::move(head));
    appendSection(out, "cmap", characterMaps(parts.maps));
    appendSection(out, "loca", std::move(loca));
    appendSection(out, "glyf", glyphs);
    if (kerned)
        appendSection(out, "kern", kernPairs(parts.kerning));
    written.bitmapBytes = parts.bitmaps.size();
    // Everything that is not bitmap: section heads, padding and the glyphs' bit fields too.
    written.tableBytes = out.size() - written.bitmapBytes;
    return written;
}
