/*
 * Lays a font's glyphs out the way LVGL stores them, and refuses through `problem` a font that
 * LVGL's fields cannot hold. The counts of glyphs and of character maps are checked before any
 * bitmap is made; then each glyph is tested at the offset its bitmap would get, and appended.
 * Kerning comes last. A refused result may still hold maps and some bitmaps, so `problem` must be
 * looked at before the rest.
 */
#include "font/lvgl_font_parts.h"

#include "font/character_set.h"
#include "font/glyph_bits.h"
#include "font/lvgl_compression.h"

#include <algorithm>
#include <cmath>

namespace {

// lv_font_fmt_txt_glyph_dsc_t's fields with LV_FONT_FMT_TXT_LARGE 0 and 1.
struct GlyphFieldLimits {
    std::uint64_t bitmapIndex;   // past the last
    long advance;                // in 1/16 px, past the last
    int box;
    int offset;                  // either way from 0
};
// The small advance limit, 4096 sixteenths, means that advances must stay below 256 px.
constexpr GlyphFieldLimits SmallFields{1u << 20, 1 << 12, 255, 127};
constexpr GlyphFieldLimits LargeFields{std::uint64_t{1} << 32, 1L << 31, 65535, 32767};

// Glyph ids are 16-bit, and id 0 stands for no glyph.
constexpr std::size_t MostGlyphs = 0xFFFF;
// cmap_num is 9 bits.
constexpr std::size_t MostMaps = 511;

// A signed field reaches one further down than up, hence the extra 1: with SmallFields, `left` and
// the bottom edge may run from -128 to 127.
bool fitsFields(const Glyph& glyph, std::uint64_t bitmapIndex, const GlyphFieldLimits& limits)
{
    const int bottom = glyph.top - glyph.height;
    return bitmapIndex < limits.bitmapIndex && glyph.advanceSixteenths() >= 0 && glyph.advanceSixteenths() < limits.advance &&
           glyph.width <= limits.box && glyph.height <= limits.box && glyph.left >= -limits.offset - 1 &&
           glyph.left <= limits.offset && bottom >= -limits.offset - 1 && bottom <= limits.offset;
}

LvglKerning lvglKerning(const GlyphFont& font)
{
    LvglKerning kerning;
    double largest = 0;
    for (const KerningPair& pair : font.kerning)
        largest = std::max(largest, std::abs(pair.pixels));
    // At scale 16 a pair of 7.5 px gives 120. A larger one raises the scale: 10 px gives 22, and
    // then a value of 116, still within int8_t.
    kerning.scale = largest < 7.5 ? 16 : static_cast<unsigned>(std::ceil(largest / 7.5 * 16));
    kerning.wideIds = font.glyphs.size() > 255;
    for (const KerningPair& pair : font.kerning) {
        const long value = std::lround(pair.pixels * 256 / kerning.scale);
        if (value == 0)
            continue;
        kerning.glyphIds.push_back(static_cast<std::uint16_t>(pair.left + 1));
        kerning.glyphIds.push_back(static_cast<std::uint16_t>(pair.right + 1));
        kerning.values.push_back(static_cast<std::int8_t>(value));   // within 120 either way, by the scale
    }
    return kerning;
}

}  // namespace

LvglFontParts lvglFontParts(const GlyphFont& font, const FontDescription& description, const std::string& formatName)
{
    LvglFontParts parts;
    const std::string format = formatName + ": ";
    if (font.glyphs.size() > MostGlyphs) {
        parts.problem = format + "LVGL numbers glyphs in 16 bits: at most 65535 characters";
        return parts;
    }
    std::vector<char32_t> codes;
    for (const Glyph& glyph : font.glyphs)
        codes.push_back(glyph.code);
    parts.maps = lvglCharacterMaps(codes);
    if (parts.maps.size() > MostMaps) {
        parts.problem = format + "the characters fall into " + std::to_string(parts.maps.size()) +
                        " separate ranges, more than LVGL's 511 character maps: ask for fewer, or for whole ranges";
        return parts;
    }
    for (const Glyph& glyph : font.glyphs) {
        if (!fitsFields(glyph, parts.bitmaps.size(), LargeFields)) {
            parts.problem = format + codePointName(glyph.code) + " is past what LVGL's glyph descriptions hold (" +
                            std::to_string(glyph.width) + "x" + std::to_string(glyph.height) + " px)";
            return parts;
        }
        // One glyph past the small fields, or one bitmap starting at byte 1048576 or later, is
        // enough to set this for the whole font.
        parts.needsLargeFields = parts.needsLargeFields || !fitsFields(glyph, parts.bitmaps.size(), SmallFields);
        parts.bitmapIndexes.push_back(parts.bitmaps.size());
        if (description.compressed)
            appendCompressedGlyph(glyph, description.bits, parts.bitmaps);
        else
            appendGlyphBits(glyph, description.bits, parts.bitmaps);
    }
    // LVGL's get_bits() reads the byte after a value that ends on a byte's last bit.
    if (description.compressed)
        parts.bitmaps += '\0';
    parts.kerning = lvglKerning(font);
    return parts;
}
