/*
 * Writes a font as the text of a Python module: the glyphs' bytes, a table of offsets into them,
 * and small functions that read both. Each glyph is drawn into a cell, packed into rows of bits
 * behind its width, and its offset noted; the index is then built over the codes from first to
 * last, and the text put together. The font must have at least one glyph, and its glyphs must be
 * in ascending code order, because both the range and the index depend on it.
 */
#include "font/micropython_form.h"

#include "font/character_set.h"
#include "font/glyph_bits.h"
#include "font/comment_text.h"
#include "picture/forms/form_text.h"
#include "picture/pixels/row_encoder.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace {

// The index's offsets and the cell's width are 16-bit little-endian.
constexpr std::size_t MostFontBytes = 0xFFFF;
// One index entry a code from the first to the last.
constexpr std::size_t MostSpan = 65536;
// What get_ch() gives for a code the font lacks, as font_to_py's default --errchar.
constexpr char32_t DefaultCharacter = '?';

struct Cell {
    int width = 0;
    std::vector<std::uint32_t> levels;   // width * the line's height, 0 or 1
};

// The glyph drawn into its cell: the pen at the left edge (a glyph starting left of it is
// moved onto it), the baseline `ascender` rows down; ink past the line's rows is left out.
Cell cellOf(const Glyph& glyph, const LineMetrics& lines)
{
    const int left = std::max(glyph.left, 0);
    Cell cell;
    // Wide enough for the advance and for ink that hangs past it: left 1, width 9 and advance 8
    // give 10. The 1 keeps a column for a glyph that has neither.
    cell.width = std::max({glyph.advance(), left + glyph.width, 1});
    const int height = lines.lineHeight();
    cell.levels.assign(static_cast<std::size_t>(cell.width) * height, 0);
    for (int y = 0; y < glyph.height; ++y) {
        // With an ascender of 12 and a top of 9, the glyph's first row lands on cell row 3.
        const int row = lines.ascender - glyph.top + y;
        if (row < 0 || row >= height)
            continue;
        for (int x = 0; x < glyph.width; ++x)
            cell.levels[static_cast<std::size_t>(row) * cell.width + left + x] =
                glyphLevel(glyph.coverage[static_cast<std::size_t>(y) * glyph.width + x], 1);
    }
    return cell;
}

// Low byte first, the order in which the module's _little16() puts the two together again.
void appendLittle16(std::string& out, std::size_t value)
{
    out += static_cast<char>(value & 0xFF);
    out += static_cast<char>(value >> 8 & 0xFF);
}

// A bytes literal in lines of 16, as `name =\` then one b'' line after another.
void appendBytes(std::string& out, const std::string& name, const std::string& bytes)
{
    out += name + " =\\\n";
    for (std::size_t start = 0; start < bytes.size(); start += 16) {
        out += "b'";
        for (std::size_t k = start; k < std::min(bytes.size(), start + 16); ++k) {
            out += "\\x";
            appendHexDigits(out, static_cast<unsigned char>(bytes[k]), 2);
        }
        // A backslash ends each line but the last, so that Python joins the literals into one.
        out += start + 16 < bytes.size() ? "'\\\n" : "'\n";
    }
    out += "\n";
}

void appendFunction(std::string& out, const std::string& name, const std::string& value)
{
    out += "def " + name + "():\n    return " + value + "\n\n";
}

WrittenFont refused(std::string problem)
{
    return refusedFont("micropython: " + std::move(problem));
}

}  // namespace

WrittenFont writeMicroPythonFont(const GlyphFont& font, const FontDescription& description)
{
    const char32_t first = font.glyphs.front().code;
    const char32_t last = font.glyphs.back().code;
    // Gaps count too: a font of only 'A' and U+1F600 spans 128448 codes and is refused.
    if (std::size_t{last} - first + 1 > MostSpan)
        return refused("the characters span " + std::to_string(last - first + 1) + " codes, from " + codePointName(first) + " to " +
                       codePointName(last) + "; the index holds one entry a code, at most 65536");

    const PixelFormat& monoRows = *findPixelFormat("mono-hlsb");
    const int height = font.lines.lineHeight();
    std::string data;
    std::vector<std::size_t> offsets;
    // Stays 0, the first glyph's offset, when the font has no '?'.
    std::size_t defaultOffset = 0;
    int maxWidth = 0;
    bool monospaced = true;
    for (const Glyph& glyph : font.glyphs) {
        const Cell cell = cellOf(glyph, font.lines);
        offsets.push_back(data.size());
        if (glyph.code == DefaultCharacter)
            defaultOffset = data.size();
        // Cells are at least 1 wide, so `maxWidth` is 0 only at the first glyph. After that, a
        // width unlike the widest so far clears the flag for good.
        monospaced = monospaced && (maxWidth == 0 || cell.width == maxWidth);
        maxWidth = std::max(maxWidth, cell.width);
        // The width goes ahead of the rows because get_ch() works out the glyph's end from it: 10
        // px wide in a 16 px line is 2 + 2 * 16 = 34 bytes.
        appendLittle16(data, static_cast<std::size_t>(cell.width));
        encodeRows(monoRows, cell.levels, static_cast<std::uint32_t>(cell.width), data);
        if (data.size() > MostFontBytes)
            return refused("the glyphs pass 65535 bytes at " + codePointName(glyph.code) +
                           ", more than the index's 16-bit offsets reach: ask for fewer characters or a smaller size");
    }
    // Entry 0 is the glyph for codes the font lacks, then one for each code from the first.
    std::string index;
    appendLittle16(index, defaultOffset);
    std::size_t next = 0;
    // `next` moves on only when its glyph's code comes up, so one pass serves all codes. For
    // glyphs at 65 and 67 the entries after entry 0 are 65's offset, the default, and 67's. The
    // last code ends the loop just as `next` runs out of glyphs.
    for (char32_t code = first; code <= last; ++code) {
        const bool present = font.glyphs[next].code == code;
        appendLittle16(index, present ? offsets[next] : defaultOffset);
        next += present ? 1 : 0;
    }

    WrittenFont written;
    std::string& out = written.bytes;
    out = "# " + description.name + ": a MicroPython font for writer.py and nano-gui, " + std::to_string(font.glyphs.size()) +
          " characters, a " + std::to_string(height) + " px line, from " + commentText(description.origin) + "\n"
          "# Writer(display, " + description.name + ") draws with it; get_ch(ch) gives (glyph bytes, height, width).\n"
          "version = '0.33'\n\n";
    appendFunction(out, "height", std::to_string(height));
    appendFunction(out, "baseline", std::to_string(font.lines.ascender));
    appendFunction(out, "max_width", std::to_string(maxWidth));
    appendFunction(out, "hmap", "True");
    appendFunction(out, "reverse", "False");
    appendFunction(out, "monospaced", monospaced ? "True" : "False");
    appendFunction(out, "min_ch", std::to_string(first));
    appendFunction(out, "max_ch", std::to_string(last));
    appendBytes(out, "_font", data);
    appendBytes(out, "_index", index);
    // get_ch() slices a memoryview, so it hands out a view of the glyph's rows and not a copy.
    // `entry` is a byte position, two bytes an entry: with a first code of 32, code 65 is read at
    // 2 * (65 - 32 + 1) = 68.
    out += "_mvfont = memoryview(_font)\n"
           "_mvindex = memoryview(_index)\n\n"
           "def _little16(view, at):\n"
           "    return view[at] | view[at + 1] << 8\n\n"
           "def get_ch(ch):\n"
           "    code = ord(ch)\n"
           "    entry = 2 * (code - " + std::to_string(first) + " + 1) if " + std::to_string(first) + " <= code <= " + std::to_string(last) +
           " else 0\n"
           "    start = _little16(_mvindex, entry)\n"
           "    width = _little16(_mvfont, start)\n"
           "    end = start + 2 + (width + 7) // 8 * " + std::to_string(height) + "\n"
           "    return _mvfont[start + 2:end], " + std::to_string(height) + ", width\n";
    // Counts each glyph's two width bytes along with its rows.
    written.bitmapBytes = data.size();
    written.tableBytes = index.size();
    return written;
}
