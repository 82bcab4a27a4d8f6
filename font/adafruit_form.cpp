/*
 * Turns a GlyphFont into C source: packed bitmaps, a glyph table and the font record.
 * writeAdafruitFont has placeGlyphs give each glyph a byte, then packs the bitmaps and notes where
 * each starts, and writes text only after that, so a refusal leaves no half-made header. The
 * placed list, sorted by byte, ties the steps together: the offsets run parallel to it, its ends
 * set the table's range, and the table loop walks it once, giving bytes without a glyph an empty
 * entry.
 */
#include "font/adafruit_form.h"

#include "font/character_set.h"
#include "font/glyph_bits.h"
#include "picture/forms/c_forms.h"
#include "font/comment_text.h"
#include "picture/forms/form_text.h"

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// Sizes of GFXglyph {uint16_t bitmapOffset; uint8_t width, height, xAdvance; int8_t xOffset,
// yOffset;} and GFXfont {uint8_t* bitmap; GFXglyph* glyph; uint16_t first, last; uint8_t yAdvance;}.
constexpr std::size_t GlyphEntryBytes = 7;

// Why a glyph does not fit GFXglyph's fields, or "".
std::string fieldProblem(const Glyph& glyph, std::size_t offset)
{
    const std::string name = codePointName(glyph.code);
    const auto fits = [](int value, int low, int high) { return value >= low && value <= high; };
    // Only the start of a bitmap has to fit: a glyph of 40 bytes beginning at 65530 passes, and
    // the next one, at 65570, is refused.
    if (offset > 0xFFFF)
        return "the bitmaps pass 65535 bytes at " + name + ", more than GFXglyph's 16-bit bitmapOffset reaches: "
               "ask for fewer characters or a smaller size";
    if (!fits(glyph.width, 0, 255) || !fits(glyph.height, 0, 255) || !fits(glyph.advance(), 0, 255))
        return name + " is " + std::to_string(glyph.width) + "x" + std::to_string(glyph.height) + " px with an advance of " +
               std::to_string(glyph.advance()) + ", past GFXglyph's 8-bit fields (255)";
    // GFX counts yOffset downwards from the baseline, so the top is negated: 12 px above it
    // becomes -12. A top of 128 therefore still fits, while one of -128 does not.
    if (!fits(glyph.left, -128, 127) || !fits(-glyph.top, -128, 127))
        return name + " lies too far from the pen for GFXglyph's 8-bit offsets (-128 to 127)";
    return "";
}

// A glyph and the byte that draws it: its own code up to U+00FF, past it one given by
// --byte-codes-from.
struct PlacedGlyph {
    unsigned byte = 0;
    const Glyph* glyph = nullptr;
};

// The glyphs in byte order, or why they cannot all have a byte.
std::string placeGlyphs(const GlyphFont& font, char32_t byteCodesFrom, std::vector<PlacedGlyph>& placed)
{
    // Characters up to U+00FF claim their own bytes in a first pass, so that the second sees each
    // clash, whatever the order of font.glyphs.
    std::vector<bool> taken(256, false);
    for (const Glyph& glyph : font.glyphs)
        if (glyph.code <= 0xFF) {
            placed.push_back({static_cast<unsigned>(glyph.code), &glyph});
            taken[glyph.code] = true;
        }
    // Counts up in the order of font.glyphs and refuses a taken byte instead of skipping it: from
    // 0x80, U+20AC and then U+2192 get 0x80 and 0x81.
    unsigned next = byteCodesFrom;
    for (const Glyph& glyph : font.glyphs) {
        if (glyph.code <= 0xFF)
            continue;
        if (byteCodesFrom == 0)
            return "Adafruit GFX draws characters by their one byte (0-255), and " + codePointName(glyph.code) +
                   " is past U+00FF: give such characters bytes with --byte-codes-from (0x80, say), or leave them out";
        if (next > 0xFF)
            return "the characters past U+00FF need bytes past 0xFF from --byte-codes-from " + std::to_string(byteCodesFrom) +
                   ": start lower, or ask for fewer";
        // next only grows, so a taken byte here comes from the first pass, where byte and code are
        // equal; that is why codePointName(next) names the other character.
        if (taken[next])
            return "--byte-codes-from gives " + codePointName(glyph.code) + " the byte of " + codePointName(next) +
                   ", which the font has as well: start past the characters asked for up to U+00FF";
        taken[next] = true;
        placed.push_back({next++, &glyph});
    }
    // The bytes given out may lie below those of the first pass: U+20AC at 0x80 has to come before
    // U+00E9 at 0xE9.
    std::sort(placed.begin(), placed.end(), [](const PlacedGlyph& a, const PlacedGlyph& b) { return a.byte < b.byte; });
    return "";
}

// For each character drawn by another byte than its code, a string of that byte: print(NAME_U20AC).
void appendByteCodeMacros(std::string& out, const std::string& name, const std::vector<PlacedGlyph>& placed)
{
    bool any = false;
    for (const PlacedGlyph& place : placed) {
        if (place.glyph->code == place.byte)
            continue;
        std::string macro = name + "_" + codePointName(place.glyph->code);
        // The plus is found from the end, whatever the font's name holds: F_U+20AC has 8
        // characters and U+20AC 6, so index 8 - 6 + 1 = 3 is erased.
        macro.erase(macro.size() - codePointName(place.glyph->code).size() + 1, 1);   // NAME_U+20AC -> NAME_U20AC
        if (!any)
            out += "\n// Characters past U+00FF, each drawn by the byte of its string: display.print(" + macro + ").\n";
        any = true;
        out += "#define " + macro + " \"\\x";
        // The literal closes right after the two digits, since \x in C would also take in a hex
        // digit that followed.
        appendHexDigits(out, place.byte, 2);
        out += "\"\n";
    }
}

// A null glyph leaves only the offset and the code's name in the line; the code serves the
// trailing comment alone.
void appendGlyphEntry(std::string& out, std::size_t offset, const Glyph* glyph, char32_t code)
{
    char line[96];
    // A code with no glyph draws nothing and moves the pen nowhere.
    std::snprintf(line, sizeof line, "    {%6zu, %3d, %3d, %3d, %4d, %4d},   // %s\n", offset, glyph ? glyph->width : 0,
                  glyph ? glyph->height : 0, glyph ? glyph->advance() : 0, glyph ? glyph->left : 0, glyph ? -glyph->top : 0,
                  codePointName(code).c_str());
    out += line;
}

}  // namespace

WrittenFont writeAdafruitFont(const GlyphFont& font, const FontDescription& description)
{
    std::vector<PlacedGlyph> placed;
    if (std::string problem = placeGlyphs(font, description.byteCodesFrom, placed); !problem.empty())
        return refusedFont("adafruit: " + problem);
    if (font.lines.lineHeight() > 255)
        return refusedFont("adafruit: the line height of " + std::to_string(font.lines.lineHeight()) +
                       " px is past GFXfont's 8-bit yAdvance (255)");

    std::string bitmaps;
    std::vector<std::size_t> offsets;
    for (const PlacedGlyph& place : placed) {
        // Asked before the bits are appended, while bitmaps.size() is still this glyph's own
        // offset.
        if (std::string problem = fieldProblem(*place.glyph, bitmaps.size()); !problem.empty())
            return refusedFont("adafruit: " + problem);
        offsets.push_back(bitmaps.size());
        appendGlyphBits(*place.glyph, 1, bitmaps);
    }

    const unsigned first = placed.front().byte;
    const unsigned last = placed.back().byte;
    const std::string& name = description.name;
    WrittenFont written;
    std::string& out = written.bytes;
    out = "// " + name + ": an Adafruit GFX font, " + std::to_string(font.glyphs.size()) + " characters, a " +
          std::to_string(font.lines.lineHeight()) + " px line, from " + commentText(description.origin) + "\n"
          "// Include Adafruit_GFX.h (or TFT_eSPI.h) first, then display.setFont(&" + name + ");\n"
          "#pragma once\n";
    out += ProgmemLines;
    appendByteCodeMacros(out, name, placed);
    out += "\nstatic const uint8_t " + name + "_bitmaps[] PROGMEM = {\n";
    appendBitmapItems(out, bitmaps, 12);
    out += "};\n\n// {bitmapOffset, width, height, xAdvance, xOffset, yOffset} for each byte code from first to last\n";
    out += "static const GFXglyph " + name + "_glyphs[] PROGMEM = {\n";
    // Moves on only past bytes that have a glyph: with 0x41 and 0x43 placed, 0x42 gets an empty
    // entry and 0x43 still finds placed[1].
    std::size_t next = 0;
    for (unsigned byte = first; byte <= last; ++byte) {
        const bool present = next < placed.size() && placed[next].byte == byte;
        appendGlyphEntry(out, present ? offsets[next] : bitmaps.size(), present ? placed[next].glyph : nullptr,
                         present ? placed[next].glyph->code : byte);
        next += present ? 1 : 0;
    }
    out += "};\n\nstatic const GFXfont " + name + " PROGMEM = {(uint8_t*)" + name + "_bitmaps, (GFXglyph*)" + name + "_glyphs, ";
    appendHex(out, first, 2);
    out += ", ";
    appendHex(out, last, 2);
    out += ", " + std::to_string(font.lines.lineHeight()) + "};\n";

    written.bitmapBytes = std::max<std::size_t>(bitmaps.size(), 1);
    // Bytes without a glyph cost an entry too: 0x20 to 0x7E makes 95 entries, or 665 bytes.
    written.tableBytes = GlyphEntryBytes * (last - first + 1);   // GFXfont's own size depends on the board's pointers
    return written;
}
