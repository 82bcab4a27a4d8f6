/*
 * Builds a font's bytes in memory once and hands them out either raw or as C source text.
 * vlwBytes() lays down the header, then a record for each glyph, then the bitmaps, and both public
 * functions start from its result. A refusal travels back in the result's problem field, which
 * callers must look at before using the bytes.
 */
#include "font/vlw_form.h"

#include "font/character_set.h"
#include "font/glyph_bits.h"
#include "picture/forms/c_forms.h"
#include "font/comment_text.h"
#include "picture/forms/form_text.h"

#include <cstdint>

namespace {

// What Processing's vlw files have been since 2009; TFT_eSPI reads past it.
constexpr std::uint32_t VlwVersion = 11;
// Both sizes must agree with what vlwBytes() appends, because tableBytes is computed from them,
// not measured.
constexpr std::size_t HeaderBytes = 6 * 4;
constexpr std::size_t GlyphRecordBytes = 7 * 4;

// Highest byte first. The unsigned cast turns a negative value into two's complement, so -2 goes
// out as FF FF FF FE; anything wider than 32 bits loses its upper part.
void appendBig32(std::string& out, std::int64_t value)
{
    const auto bits = static_cast<std::uint32_t>(value);
    for (int shift = 24; shift >= 0; shift -= 8)
        out += static_cast<char>(bits >> shift & 0xFF);
}

// Why TFT_eSPI would read the glyph wrong (it keeps the code in 16 bits, the size and advance
// in 8, the offsets as int8_t), or "".
std::string fieldProblem(const Glyph& glyph)
{
    const auto fits = [](int value, int low, int high) { return value >= low && value <= high; };
    const std::string name = codePointName(glyph.code);
    if (glyph.code > 0xFFFF)
        return name + " is past U+FFFF, and TFT_eSPI keeps a glyph's code in 16 bits";
    if (!fits(glyph.width, 0, 255) || !fits(glyph.height, 0, 255) || !fits(glyph.advance(), 0, 255))
        return name + " is " + std::to_string(glyph.width) + "x" + std::to_string(glyph.height) + " px with an advance of " +
               std::to_string(glyph.advance()) + ", past TFT_eSPI's 8-bit sizes (255)";
    if (!fits(glyph.top, -128, 127) || !fits(glyph.left, -128, 127))
        return name + " lies too far from the pen for TFT_eSPI's 8-bit offsets (-128 to 127)";
    return "";
}

// The .vlw bytes, or the problem.
WrittenFont vlwBytes(const GlyphFont& font, const FontDescription& description, const std::string& format)
{
    WrittenFont written;
    if (font.glyphs.size() > 0xFFFF) {
        written.problem = format + ": TFT_eSPI counts glyphs in 16 bits: at most 65535 characters";
        return written;
    }
    std::string& out = written.bytes;
    appendBig32(out, static_cast<std::int64_t>(font.glyphs.size()));
    appendBig32(out, VlwVersion);
    appendBig32(out, font.lines.lineHeight());   // the size; TFT_eSPI takes its line from the glyphs
    appendBig32(out, 0);                         // mboxY, no longer read
    appendBig32(out, font.lines.ascender);
    appendBig32(out, font.lines.descender);
    for (const Glyph& glyph : font.glyphs) {
        // A refusal here leaves the header and the earlier records in written.bytes, so those
        // bytes mean nothing unless problem is empty.
        if (std::string problem = fieldProblem(glyph); !problem.empty()) {
            written.problem = format + ": " + problem;
            return written;
        }
        // The reader goes by position alone: height comes before width and top before left, and a
        // zero fills the seventh place.
        for (const std::int64_t field : {std::int64_t{glyph.code}, std::int64_t{glyph.height}, std::int64_t{glyph.width},
                                         std::int64_t{glyph.advance()}, std::int64_t{glyph.top}, std::int64_t{glyph.left},
                                         std::int64_t{0}})
            appendBig32(out, field);
    }
    // This takes a second pass because the bitmaps begin only after the last record. No record
    // says where its bitmap starts, so both loops must go through the glyphs in the same order.
    for (const Glyph& glyph : font.glyphs)
        appendGlyphBits(glyph, description.bits, out);
    // Two glyphs give 24 + 2 * 28 = 80 table bytes; whatever else is in out counts as bitmap.
    written.tableBytes = HeaderBytes + GlyphRecordBytes * font.glyphs.size();
    written.bitmapBytes = out.size() - written.tableBytes;
    return written;
}

}  // namespace

WrittenFont writeVlwFont(const GlyphFont& font, const FontDescription& description)
{
    return vlwBytes(font, description, "vlw");
}

WrittenFont writeVlwCArray(const GlyphFont& font, const FontDescription& description)
{
    WrittenFont file = vlwBytes(font, description, "vlw-c");
    if (!file.problem.empty())
        return file;
    const std::string& name = description.name;
    // The copy carries over tableBytes and bitmapBytes, which therefore count font bytes and not
    // characters of source. Its bytes are replaced by text below, while file keeps the raw ones
    // for the loop.
    WrittenFont written = file;
    std::string& out = written.bytes;
    out = "// " + name + ": a TFT_eSPI smooth font (the bytes of a .vlw file), " + std::to_string(font.glyphs.size()) +
          " characters, from " + commentText(description.origin) + "\n"
          "// tft.loadFont(" + name + "); draws with it, tft.unloadFont(); ends it.\n"
          "#pragma once\n";
    out += ProgmemLines;
    out += "\nstatic const uint8_t " + name + "[] PROGMEM = {\n";
    ArrayLines lines(16);
    // Reading as unsigned char keeps bytes from 0x80 up from turning negative where char is
    // signed.
    for (unsigned char byte : file.bytes)
        lines.addHex(out, byte, 2);
    lines.finish(out);
    out += "};\n";
    return written;
}
