/*
 * Measures the sample lines and the glyph table, refuses a picture that would be too large, and
 * only then allocates it and paints both through Canvas. Measuring and painting use the same
 * advances and the same cell sizes, so a change to the layout must be made in both. Glyphs are
 * found by binary search, which needs font.glyphs sorted by ascending code.
 */
#include "font/font_preview.h"

#include "font/glyph_bits.h"
#include "text/utf8.h"

#include <algorithm>

namespace {

constexpr int Margin = 4;
constexpr int TableGap = 8;
constexpr int TableColumns = 16;
constexpr std::size_t MostSampleLines = 16;
// A preview larger than this helps no one see anything, and is refused before it is made.
constexpr std::uint64_t MostPixels = std::uint64_t{1} << 26;

struct Colour {
    std::uint8_t red, green, blue;
};
constexpr Colour LineMark{0, 0, 160};
constexpr Colour BaselineMark{160, 0, 0};
constexpr Colour CellFrame{64, 64, 64};

class Canvas {
public:
    Canvas(PreviewPicture& picture) : picture(picture) {}

    // Pixels outside the picture are dropped, so a glyph reaching left of its pen or past the edge
    // is clipped. Alpha is not written: it keeps the 255 set when the picture is filled.
    void set(int x, int y, Colour colour)
    {
        if (x < 0 || y < 0 || x >= static_cast<int>(picture.width) || y >= static_cast<int>(picture.height))
            return;
        std::uint8_t* pixel = &picture.rgba[(static_cast<std::size_t>(y) * picture.width + x) * 4];
        pixel[0] = colour.red;
        pixel[1] = colour.green;
        pixel[2] = colour.blue;
    }
    void row(int x, int y, int length, Colour colour)
    {
        for (int k = 0; k < length; ++k)
            set(x + k, y, colour);
    }
    // The glyph's levels as the panel blends them: white at the top level, over what lies below.
    void glyph(const Glyph& glyph, int bits, int penX, int baselineY)
    {
        const std::uint32_t top = (1u << bits) - 1;
        for (int y = 0; y < glyph.height; ++y)
            for (int x = 0; x < glyph.width; ++x) {
                const std::uint32_t level = glyphLevel(glyph.coverage[static_cast<std::size_t>(y) * glyph.width + x], bits);
                // Painting level 0 as black would wipe out the marker lines and any ink of the
                // previous glyph that reaches into this box.
                if (level == 0)
                    continue;
                // Spreads the levels over 0-255: at 2 bits the top level is 3, so level 2 becomes
                // 2 * 255 / 3 = 170.
                const auto ink = static_cast<std::uint8_t>(level * 255 / top);
                set(penX + glyph.left + x, baselineY - glyph.top + y, {ink, ink, ink});
            }
    }

private:
    PreviewPicture& picture;
};

// Returns a pointer into font.glyphs, or null when the font lacks the character; callers then skip
// it without moving the pen.
const Glyph* findGlyph(const GlyphFont& font, char32_t code)
{
    const auto found = std::lower_bound(font.glyphs.begin(), font.glyphs.end(), code,
                                        [](const Glyph& glyph, char32_t wanted) { return glyph.code < wanted; });
    return found != font.glyphs.end() && found->code == code ? &*found : nullptr;
}

int lineWidth(const GlyphFont& font, const std::u32string& line)
{
    int width = 0;
    for (const char32_t code : line)
        if (const Glyph* glyph = findGlyph(font, code))
            width += glyph->advance();
    return width;
}

}  // namespace

std::vector<std::u32string> defaultSample()
{
    return {U"ABCDEFGHIJKLMNOPQRSTUVWXYZ", U"abcdefghijklmnopqrstuvwxyz", U"0123456789"};
}

std::vector<std::u32string> sampleFromText(std::string_view text)
{
    // Starting with one line means that empty text gives one empty line, not an empty list.
    std::vector<std::u32string> lines(1);
    for (std::size_t at = 0; at < text.size();) {
        const Utf8Character character = firstUtf8Character(text.substr(at));
        // Moves on by at least one byte, so a character of length 0 cannot stall the loop.
        at += std::max<std::size_t>(character.length, 1);
        // Tested before a line is added: the line end after the 16th line stops the reading.
        if (character.code == '\n' && lines.size() == MostSampleLines)
            break;
        if (character.code == '\n')
            lines.emplace_back();
        else if (character.length != 0 && character.code != '\r')
            lines.back() += character.code;
    }
    // The text's last line end ends its last line; it starts none.
    if (lines.size() > 1 && lines.back().empty())
        lines.pop_back();
    return lines;
}

PreviewPicture previewPicture(const GlyphFont& font, int bits, const std::vector<std::u32string>& sampleLines)
{
    PreviewPicture picture;
    const int lineHeight = font.lines.lineHeight();
    int cellWidth = 1;
    // A cell must hold the advance and also ink that passes it: advance 8, left 1 and width 9 need
    // 10 pixels, and 12 with the frame's two sides.
    for (const Glyph& glyph : font.glyphs)
        cellWidth = std::max({cellWidth, glyph.advance(), glyph.left + glyph.width});
    cellWidth += 2;
    const int cellHeight = lineHeight + 2;
    const int columns = std::min<int>(TableColumns, static_cast<int>(font.glyphs.size()));
    // Rounded up, so a partly filled last row counts: 95 glyphs take (95 + 15) / 16 = 6 rows.
    const auto rows = static_cast<std::uint64_t>((font.glyphs.size() + TableColumns - 1) / TableColumns);
    int sampleWidth = 0;
    for (const std::u32string& line : sampleLines)
        sampleWidth = std::max(sampleWidth, lineWidth(font, line));
    // The factor of 64-bit 1 makes the product 64 bits wide before it can overflow an int.
    const std::uint64_t width = 2 * Margin + std::max<std::uint64_t>(sampleWidth, std::uint64_t{1} * columns * cellWidth);
    const std::uint64_t height = 2 * Margin + sampleLines.size() * lineHeight + TableGap + rows * cellHeight;
    // Checked before the allocation below, which takes 4 bytes a pixel and so at most 256 MiB.
    if (width * height > MostPixels) {
        picture.problem = "the preview would be " + std::to_string(width) + "x" + std::to_string(height) +
                          " pixels, past 64 Mpixels: ask for fewer characters or a smaller size";
        return picture;
    }
    picture.width = static_cast<std::uint32_t>(width);
    picture.height = static_cast<std::uint32_t>(height);
    picture.rgba.assign(width * height * 4, 0);
    // The fill with zeros left every pixel transparent; setting each fourth byte makes the
    // background opaque black.
    for (std::size_t k = 3; k < picture.rgba.size(); k += 4)
        picture.rgba[k] = 255;

    Canvas canvas(picture);
    int top = Margin;
    for (const std::u32string& line : sampleLines) {
        const int baseline = top + font.lines.ascender;
        // The marks go down before the glyphs so that ink covers them. The baseline mark is the
        // row just under a glyph standing on it: with the baseline at 20, a glyph of height 7 and
        // top 7 fills rows 13 to 19.
        canvas.row(Margin, top, sampleWidth, LineMark);
        canvas.row(Margin, top + lineHeight - 1, sampleWidth, LineMark);
        canvas.row(Margin, baseline, sampleWidth, BaselineMark);
        int pen = Margin;
        for (const char32_t code : line)
            if (const Glyph* glyph = findGlyph(font, code)) {
                canvas.glyph(*glyph, bits, pen, baseline);
                pen += glyph->advance();
            }
        top += lineHeight;
    }
    top += TableGap;
    for (std::size_t k = 0; k < font.glyphs.size(); ++k) {
        // Glyphs fill the table row by row in code order: k = 20 lands in column 4 of row 1.
        const int left = Margin + static_cast<int>(k % TableColumns) * cellWidth;
        const int cellTop = top + static_cast<int>(k / TableColumns) * cellHeight;
        canvas.row(left, cellTop, cellWidth, CellFrame);
        canvas.row(left, cellTop + cellHeight - 1, cellWidth, CellFrame);
        for (int y = cellTop; y < cellTop + cellHeight; ++y) {
            canvas.set(left, y, CellFrame);
            canvas.set(left + cellWidth - 1, y, CellFrame);
        }
        // The added 1s step inside the frame; the ascender then puts the baseline at the same
        // height in every cell of a row.
        canvas.glyph(font.glyphs[k], bits, left + 1, cellTop + 1 + font.lines.ascender);
    }
    return picture;
}
