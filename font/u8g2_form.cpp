#include "font/u8g2_form.h"

#include "font/character_set.h"
#include "font/comment_text.h"
#include "font/glyph_bits.h"
#include "picture/forms/form_text.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cstdint>
#include <optional>
#include <vector>

namespace {

constexpr std::size_t HeaderBytes = 23;
constexpr std::size_t MostGlyphBytes = 255;        // a glyph's jump is one byte
constexpr std::size_t GlyphsALookupEntry = 64;     // the unicode table's blocks; 64 * 255 bytes stay within its 16-bit jumps
constexpr int MostFieldBits = 8;                   // u8g2_font_decode_get_unsigned_bits() reads into one byte

// A glyph as u8g2 places it: `x` from the pen to the box's left, `y` from the baseline up to
// its bottom row, and its pixels set or clear, row after row.
struct U8g2Glyph {
    char32_t code = 0;
    int x = 0, y = 0, width = 0, height = 0, advance = 0;
    std::vector<bool> ink;
};

struct Extent {
    int bottom = 0, top = 0;
};

// The lowest and highest rows any glyph or the line reaches.
Extent commonExtent(const GlyphFont& font)
{
    Extent extent{-font.lines.descender, font.lines.ascender};
    for (const Glyph& glyph : font.glyphs)
        if (glyph.width > 0 && glyph.height > 0) {
            extent.bottom = std::min(extent.bottom, glyph.top - glyph.height);
            extent.top = std::max(extent.top, glyph.top);
        }
    return extent;
}

// The glyph in its own box, or in the whole cell for solid text; no ink, no box.
U8g2Glyph placedGlyph(const Glyph& glyph, const std::optional<Extent>& cell)
{
    U8g2Glyph placed{glyph.code, glyph.left, glyph.top - glyph.height, glyph.width, glyph.height, glyph.advance(), {}};
    if (cell) {
        placed.x = std::min(0, glyph.left);
        placed.width = std::max(placed.advance, glyph.left + glyph.width) - placed.x;
        placed.y = cell->bottom;
        placed.height = cell->top - cell->bottom;
    }
    if (placed.width <= 0 || placed.height <= 0)
        return {glyph.code, 0, 0, 0, 0, placed.advance, {}};
    placed.ink.assign(static_cast<std::size_t>(placed.width) * placed.height, false);
    const int firstRow = (placed.y + placed.height) - glyph.top;
    for (int row = 0; row < glyph.height; ++row)
        for (int column = 0; column < glyph.width; ++column)
            placed.ink[static_cast<std::size_t>(firstRow + row) * placed.width + (glyph.left - placed.x) + column] =
                glyphLevel(glyph.coverage[static_cast<std::size_t>(row) * glyph.width + column], 1) != 0;
    return placed;
}

int unsignedBits(int largest)
{
    int bits = 1;
    while ((largest >> bits) != 0)
        ++bits;
    return bits;
}

// Fields of n bits hold -2^(n-1) to 2^(n-1)-1, stored with 2^(n-1) added.
int signedBits(int lowest, int highest)
{
    int bits = 1;
    while (lowest < -(1 << (bits - 1)) || highest > (1 << (bits - 1)) - 1)
        ++bits;
    return bits;
}

struct FieldBits {
    int width = 1, height = 1, x = 1, y = 1, advance = 1;
};

// Bits written from the low bit of each byte up, as u8g2_font_decode_get_unsigned_bits()
// reads them (LVGL's run-length coding goes the other way round).
class LowFirstBits {
public:
    explicit LowFirstBits(std::string& out) : out(out) {}
    void put(unsigned value, int bits)
    {
        for (int bit = 0; bit < bits; ++bit) {
            if (used == 0)
                out += '\0';
            if ((value >> bit & 1u) != 0)
                out.back() = static_cast<char>(static_cast<unsigned char>(out.back()) | 1u << used);
            used = (used + 1) % 8;
        }
    }
    void putSigned(int value, int bits) { put(static_cast<unsigned>(value + (1 << (bits - 1))), bits); }

private:
    std::string& out;
    int used = 0;
};

struct RunPair {
    unsigned clear = 0, set = 0;
    bool operator==(const RunPair&) const = default;
};

// The pixels as pairs of a run of clear then a run of set pixels, none longer than its
// field holds: a long clear run goes out with no set pixels after it, a long set run in
// pieces behind no clear ones.
std::vector<RunPair> runPairs(const std::vector<bool>& ink, int clearBits, int setBits)
{
    const unsigned mostClear = (1u << clearBits) - 1;
    const unsigned mostSet = (1u << setBits) - 1;
    std::vector<RunPair> pairs;
    std::size_t at = 0;
    while (at < ink.size()) {
        unsigned clear = 0, set = 0;
        for (; at < ink.size() && !ink[at]; ++at)
            if (++clear == mostClear && at + 1 < ink.size() && !ink[at + 1]) {
                pairs.push_back({clear, 0});
                clear = 0;
            }
        for (; at < ink.size() && ink[at]; ++at)
            if (++set == mostSet && at + 1 < ink.size() && ink[at + 1]) {
                pairs.push_back({clear, set});
                clear = set = 0;
            }
        pairs.push_back({clear, set});
    }
    return pairs;
}

// The pairs with u8g2's repeat bit: 1 after a pair draws it once more, 0 moves on.
void putRuns(LowFirstBits& bits, const std::vector<RunPair>& pairs, int clearBits, int setBits)
{
    for (std::size_t k = 0; k < pairs.size();) {
        bits.put(pairs[k].clear, clearBits);
        bits.put(pairs[k].set, setBits);
        std::size_t same = k + 1;
        for (; same < pairs.size() && pairs[same] == pairs[k]; ++same)
            bits.put(1, 1);
        bits.put(0, 1);
        k = same;
    }
}

std::size_t runBits(const std::vector<RunPair>& pairs, int clearBits, int setBits)
{
    std::size_t bits = 0;
    for (std::size_t k = 0; k < pairs.size(); ++k)
        bits += k > 0 && pairs[k] == pairs[k - 1] ? 1 : clearBits + setBits + 1;
    return bits;
}

// The run fields' widths that make the glyphs smallest, as bdfconv searches them.
std::pair<int, int> bestRunBits(const std::vector<U8g2Glyph>& glyphs)
{
    std::pair<int, int> best{2, 2};
    std::size_t fewest = SIZE_MAX;
    for (int clearBits = 2; clearBits <= MostFieldBits; ++clearBits)
        for (int setBits = 2; setBits <= MostFieldBits; ++setBits) {
            std::size_t bits = 0;
            for (const U8g2Glyph& glyph : glyphs)
                bits += runBits(runPairs(glyph.ink, clearBits, setBits), clearBits, setBits);
            if (bits < fewest) {
                fewest = bits;
                best = {clearBits, setBits};
            }
        }
    return best;
}

// A glyph's bytes from its code on; "" in `problem` or why it does not fit.
std::string glyphBytes(const U8g2Glyph& glyph, const FieldBits& fields, std::pair<int, int> runs, std::string& problem)
{
    std::string out;
    if (glyph.code > 0xFF) {
        out += static_cast<char>(glyph.code >> 8);
        out += static_cast<char>(glyph.code & 0xFF);
    } else {
        out += static_cast<char>(glyph.code);
    }
    out += '\0';   // the jump, set below
    const std::size_t prefix = out.size();
    std::string body;
    LowFirstBits bits(body);
    bits.put(static_cast<unsigned>(glyph.width), fields.width);
    bits.put(static_cast<unsigned>(glyph.height), fields.height);
    bits.putSigned(glyph.x, fields.x);
    bits.putSigned(glyph.y, fields.y);
    bits.putSigned(glyph.advance, fields.advance);
    if (glyph.width > 0)
        putRuns(bits, runPairs(glyph.ink, runs.first, runs.second), runs.first, runs.second);
    out += body;
    if (out.size() > MostGlyphBytes)
        problem = codePointName(glyph.code) + " takes " + std::to_string(out.size()) +
                  " bytes, past the 255 a u8g2 glyph may: ask for a smaller size";
    out[prefix - 1] = static_cast<char>(out.size());
    return out;
}

// Why the glyphs do not fit u8g2's fields, or "".
std::string fieldProblem(const std::vector<U8g2Glyph>& glyphs, FieldBits& fields)
{
    int widest = 0, tallest = 0, lowX = 0, highX = 0, lowY = 0, highY = 0, lowAdvance = 0, highAdvance = 0;
    for (const U8g2Glyph& glyph : glyphs) {
        if (glyph.code > 0xFFFF)
            return codePointName(glyph.code) + " is past U+FFFF, and u8g2 draws 16-bit codes only";
        widest = std::max(widest, glyph.width);
        tallest = std::max(tallest, glyph.height);
        lowX = std::min(lowX, glyph.x), highX = std::max(highX, glyph.x);
        lowY = std::min(lowY, glyph.y), highY = std::max(highY, glyph.y);
        lowAdvance = std::min(lowAdvance, glyph.advance), highAdvance = std::max(highAdvance, glyph.advance);
    }
    fields = {unsignedBits(widest), unsignedBits(tallest), signedBits(lowX, highX), signedBits(lowY, highY),
              signedBits(lowAdvance, highAdvance)};
    for (int bits : {fields.width, fields.height, fields.x, fields.y, fields.advance})
        if (bits > MostFieldBits)
            return "the glyphs' boxes or advances pass u8g2's 8-bit fields (sizes to 255, offsets and advances from -128 "
                   "to 127): ask for a smaller size";
    return "";
}

const U8g2Glyph* findGlyph(const std::vector<U8g2Glyph>& glyphs, char32_t code)
{
    for (const U8g2Glyph& glyph : glyphs)
        if (glyph.code == code)
            return &glyph;
    return nullptr;
}

void appendBig16(std::string& out, std::size_t value)
{
    out += static_cast<char>(value >> 8 & 0xFF);
    out += static_cast<char>(value & 0xFF);
}

// Header bytes 9 to 16: the box around every glyph, and the ascent of 'A' (else '1', else
// the line's) and the descent of 'g' (else the line's), and of '(', that u8g2's reference
// heights read.
std::string measures(const std::vector<U8g2Glyph>& glyphs, const GlyphFont& font, std::string& problem)
{
    int left = INT_MAX, right = INT_MIN, bottom = INT_MAX, top = INT_MIN;
    for (const U8g2Glyph& glyph : glyphs)
        if (glyph.width > 0) {
            left = std::min(left, glyph.x), right = std::max(right, glyph.x + glyph.width);
            bottom = std::min(bottom, glyph.y), top = std::max(top, glyph.y + glyph.height);
        }
    if (left == INT_MAX)
        left = right = bottom = top = 0;
    const auto ascentOf = [&](char32_t code) {
        const U8g2Glyph* glyph = findGlyph(glyphs, code);
        return glyph && glyph->width > 0 ? glyph->y + glyph->height : 0;
    };
    const auto descentOf = [&](char32_t code) {
        const U8g2Glyph* glyph = findGlyph(glyphs, code);
        return glyph && glyph->width > 0 ? glyph->y : 0;
    };
    int ascent = ascentOf('A') > 0 ? ascentOf('A') : ascentOf('1') > 0 ? ascentOf('1') : font.lines.ascender;
    int descent = findGlyph(glyphs, 'g') ? descentOf('g') : -font.lines.descender;
    const std::array<int, 8> values = {right - left, top - bottom, left, bottom, ascent, descent, ascentOf('('), descentOf('(')};
    std::string out;
    for (std::size_t k = 0; k < values.size(); ++k) {
        const bool fits = k < 2 ? values[k] >= 0 && values[k] <= 255 : values[k] >= -128 && values[k] <= 127;
        if (!fits)
            problem = "the font's box or ascent passes u8g2's 8-bit header fields: ask for a smaller size";
        out += static_cast<char>(values[k] & 0xFF);
    }
    return out;
}

// The glyphs past 255 behind their lookup table: entry by entry, the jump from the last
// block's start (the first from the table's) to the next block's, and that block's last
// code, 0xFFFF for the last block so that every search stops there.
std::string unicodeSection(const std::vector<std::string>& records, const std::vector<char32_t>& codes)
{
    const std::size_t entries = std::max<std::size_t>(1, (records.size() + GlyphsALookupEntry - 1) / GlyphsALookupEntry);
    std::string table, blocks;
    std::size_t blockStart = 0, previous = 0;
    for (std::size_t entry = 0; entry < entries; ++entry) {
        const std::size_t first = entry * GlyphsALookupEntry;
        const std::size_t end = std::min(records.size(), first + GlyphsALookupEntry);
        blockStart = entries * 4 + blocks.size();
        appendBig16(table, blockStart - previous);
        previous = blockStart;
        appendBig16(table, entry + 1 == entries ? 0xFFFF : codes[end - 1]);
        for (std::size_t k = first; k < end; ++k)
            blocks += records[k];
    }
    return table + blocks + std::string(2, '\0');
}

WrittenFont refused(std::string problem)
{
    return refusedFont("u8g2: " + std::move(problem));
}

}  // namespace

WrittenFont writeU8g2Font(const GlyphFont& font, const FontDescription& description)
{
    const std::optional<Extent> cell = description.solidCells ? std::optional(commonExtent(font)) : std::nullopt;
    std::vector<U8g2Glyph> glyphs;
    for (const Glyph& glyph : font.glyphs)
        glyphs.push_back(placedGlyph(glyph, cell));
    FieldBits fields;
    if (std::string problem = fieldProblem(glyphs, fields); !problem.empty())
        return refused(problem);
    const std::pair<int, int> runs = bestRunBits(glyphs);

    std::string problem;
    std::string data(HeaderBytes, '\0');
    data[0] = static_cast<char>(std::min<std::size_t>(glyphs.size(), 255));   // a count only; u8g2 searches by code
    data[1] = static_cast<char>(cell ? 1 : 0);   // bdfconv's box modes: 0 tight, 1 a common height
    const std::array<int, 7> widths = {runs.first, runs.second, fields.width, fields.height, fields.x, fields.y, fields.advance};
    for (std::size_t k = 0; k < widths.size(); ++k)
        data[2 + k] = static_cast<char>(widths[k]);
    data.replace(9, 8, measures(glyphs, font, problem));
    if (!problem.empty())
        return refused(problem);

    // Positions count from the end of the header; 0 for 'A' or 'a' searches from the start.
    std::size_t upperA = 0, lowerA = 0;
    bool upperSet = false, lowerSet = false;
    std::vector<std::string> wide;
    std::vector<char32_t> wideCodes;
    for (const U8g2Glyph& glyph : glyphs) {
        std::string record = glyphBytes(glyph, fields, runs, problem);
        if (!problem.empty())
            return refused(problem);
        if (glyph.code > 0xFF) {
            wide.push_back(std::move(record));
            wideCodes.push_back(glyph.code);
            continue;
        }
        // Glyphs are in code order: the first from 'A' (or 'a') on starts its search.
        const std::size_t at = data.size() - HeaderBytes;
        upperA = glyph.code >= 'A' && !upperSet ? at : upperA;
        upperSet = upperSet || glyph.code >= 'A';
        lowerA = glyph.code >= 'a' && !lowerSet ? at : lowerA;
        lowerSet = lowerSet || glyph.code >= 'a';
        data += record;
    }
    data += std::string(2, '\0');   // the jump 0 that ends the codes up to 255
    const std::size_t unicodeStart = data.size() - HeaderBytes;
    std::size_t blocksBytes = 0;
    for (const std::string& record : wide)
        blocksBytes += record.size();
    const std::string section = unicodeSection(wide, wideCodes);
    data += section;
    std::string positions;
    appendBig16(positions, upperA);
    appendBig16(positions, lowerA);
    appendBig16(positions, unicodeStart);
    data.replace(17, 6, positions);

    const std::string& name = description.name;
    WrittenFont written;
    std::string& out = written.bytes;
    out = "// " + name + ": a u8g2 font, " + std::to_string(glyphs.size()) + " characters, a " +
          std::to_string(font.lines.lineHeight()) + " px line, " + (cell ? "whole cells for solid or transparent text" : "tight boxes for transparent text") +
          ", from " + commentText(description.origin) + "\n"
          "// u8g2_SetFont(&u8g2, " + name + "); (U8g2 for Arduino: u8g2.setFont(" + name + ");)\n"
          "#pragma once\n#include <stdint.h>\n"
          "// Where u8g2.h is not included first, the section it gives fonts: flash on AVR and ESP8266.\n"
          "#ifndef U8G2_FONT_SECTION\n"
          "#if defined(__GNUC__) && defined(__AVR__)\n"
          "#define U8G2_FONT_SECTION(name) __attribute__((section(\".progmem.\" name)))\n"
          "#elif defined(__GNUC__) && defined(ESP8266)\n"
          "#define U8G2_FONT_SECTION(name) __attribute__((section(\".text.\" name)))\n"
          "#else\n"
          "#define U8G2_FONT_SECTION(name)\n"
          "#endif\n"
          "#endif\n\n"
          "static const uint8_t " + name + "[" + std::to_string(data.size()) + "] U8G2_FONT_SECTION(\"" + name + "\") = {\n";
    ArrayLines lines(16);
    for (unsigned char byte : data)
        lines.addHex(out, byte, 2);
    lines.finish(out);
    out += "};\n";
    // The header, the two ends and the lookup table; the rest is the glyphs.
    written.tableBytes = HeaderBytes + 2 + (section.size() - blocksBytes);
    written.bitmapBytes = data.size() - written.tableBytes;
    return written;
}
