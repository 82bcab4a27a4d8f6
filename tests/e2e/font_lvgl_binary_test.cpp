// quorvel-font's LVGL 9 binary fonts loaded by a C loader written from LVGL 9's
// src/font/lv_binfont_loader.c (lvgl_load_font(): the "head", "cmap", "loca", "glyf" and
// "kern" sections, read_bits() for the glyphs' fields and bitmaps), filling the same
// lv_font_fmt_txt_dsc_t that a C font fills, then drawn by the C fonts' reader as
// lv_font_fmt_txt.c draws them. Expected values from a hand-made BDF font, and from
// lv_font_conv's --format bin (npm, run by node) loaded by the same loader.
#include "font_lvgl_reader.h"
#include "font_run.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// Both outside tools and all three tests that use a real face read this one file, so the expected
// numbers below, such as the 4746 advance of 'W', hold for this face only.
const std::string DejaVuSans = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// Defines the lv_font_t `binfont`, loaded from BINFONT_PATH before main() runs. Every read that
// lv_binfont_loader.c checks ends the program with status 3 here, a wrong label with 4.
constexpr const char* BinaryLoader = R"(#include <stdio.h>
#include <stdlib.h>
#include <string.h>
typedef struct {
    uint32_t version; uint16_t tables_count; uint16_t font_size; uint16_t ascent; int16_t descent;
    uint16_t typo_ascent; int16_t typo_descent; uint16_t typo_line_gap; int16_t min_y; int16_t max_y;
    uint16_t default_advance_width; uint16_t kerning_scale; uint8_t index_to_loc_format; uint8_t glyph_id_format;
    uint8_t advance_width_format; uint8_t bits_per_pixel; uint8_t xy_bits; uint8_t wh_bits; uint8_t advance_width_bits;
    uint8_t compression_id; uint8_t subpixels_mode; uint8_t padding; int16_t underline_position; uint16_t underline_thickness;
} font_header_bin_t;
typedef struct {
    uint32_t data_offset; uint32_t range_start; uint16_t range_length; uint16_t glyph_id_start;
    uint16_t data_entries_count; uint8_t format_type; uint8_t padding;
} cmap_table_bin_t;
static FILE * fp;
static lv_font_fmt_txt_dsc_t bindsc;
static lv_font_t binfont;
static void readNext(void * to, size_t n) { if (fread(to, 1, n, fp) != n) exit(3); }
static void seekTo(long at) { if (fseek(fp, at, SEEK_SET) != 0) exit(3); }
static uint32_t readLabel(long at, const char * label)
{
    uint32_t length; char buf[4];
    seekTo(at); readNext(&length, 4); readNext(buf, 4);
    if (memcmp(buf, label, 4) != 0) exit(4);
    return length;
}
typedef struct { int8_t bit_pos; uint8_t byte_value; } bit_iterator_t;
static unsigned readBits(bit_iterator_t * it, int n)
{
    unsigned value = 0;
    while (n--) {
        it->byte_value = (uint8_t)(it->byte_value << 1);
        it->bit_pos--;
        if (it->bit_pos < 0) { it->bit_pos = 7; readNext(&it->byte_value, 1); }
        value |= (unsigned)((it->byte_value & 0x80) ? 1 : 0) << n;
    }
    return value;
}
static int readSigned(bit_iterator_t * it, int n)
{
    unsigned value = readBits(it, n);
    if (value & (1u << (n - 1))) value |= ~0u << n;
    return (int)value;
}
__attribute__((constructor)) static void loadBinfont(void)
{
    fp = fopen(BINFONT_PATH, "rb");
    if (!fp) exit(3);
    font_header_bin_t h;
    uint32_t headLength = readLabel(0, "head");
    readNext(&h, sizeof h);
    binfont.base_line = -h.descent;
    binfont.line_height = h.ascent - h.descent;
    binfont.underline_position = (int8_t)h.underline_position;
    binfont.underline_thickness = (int8_t)h.underline_thickness;
    binfont.dsc = &bindsc;
    bindsc.bpp = h.bits_per_pixel;
    bindsc.kern_scale = h.kerning_scale;
    bindsc.bitmap_format = h.compression_id;

    uint32_t cmapStart = headLength, cmapLength = readLabel(cmapStart, "cmap"), cmapCount;
    readNext(&cmapCount, 4);
    lv_font_fmt_txt_cmap_t * cmaps = calloc(cmapCount, sizeof *cmaps);
    cmap_table_bin_t * tables = calloc(cmapCount, sizeof *tables);
    readNext(tables, cmapCount * sizeof *tables);
    for (uint32_t i = 0; i < cmapCount; i++) {
        seekTo(cmapStart + tables[i].data_offset);
        cmaps[i].range_start = tables[i].range_start;
        cmaps[i].range_length = tables[i].range_length;
        cmaps[i].glyph_id_start = tables[i].glyph_id_start;
        cmaps[i].type = tables[i].format_type;
        if (tables[i].format_type == LV_FONT_FMT_TXT_CMAP_SPARSE_TINY) {
            uint16_t * list = calloc(tables[i].data_entries_count + 1u, 2);
            readNext(list, 2u * tables[i].data_entries_count);
            cmaps[i].unicode_list = list;
            cmaps[i].list_length = tables[i].data_entries_count;
        } else if (tables[i].format_type != LV_FONT_FMT_TXT_CMAP_FORMAT0_TINY) {
            exit(5);
        }
    }
    bindsc.cmaps = cmaps;
    bindsc.cmap_num = cmapCount;

    uint32_t locaStart = cmapStart + cmapLength, locaLength = readLabel(locaStart, "loca"), locaCount;
    readNext(&locaCount, 4);
    uint32_t * offsets = calloc(locaCount + 1u, 4);
    for (uint32_t i = 0; i < locaCount; i++) {
        if (h.index_to_loc_format == 0) { uint16_t o; readNext(&o, 2); offsets[i] = o; }
        else if (h.index_to_loc_format == 1) readNext(&offsets[i], 4);
        else exit(5);
    }

    uint32_t glyfStart = locaStart + locaLength, glyfLength = readLabel(glyfStart, "glyf");
    lv_font_fmt_txt_glyph_dsc_t * dsc = calloc(locaCount, sizeof *dsc);
    const int nbits = h.advance_width_bits + 2 * h.xy_bits + 2 * h.wh_bits;
    uint32_t bitmapSize = 0;
    for (uint32_t i = 0; i < locaCount; i++) {
        seekTo(glyfStart + offsets[i]);
        bit_iterator_t it = {-1, 0};
        uint32_t adv = h.advance_width_bits == 0 ? h.default_advance_width : readBits(&it, h.advance_width_bits);
        dsc[i].adv_w = h.advance_width_format == 0 ? adv * 16 : adv;
        dsc[i].ofs_x = readSigned(&it, h.xy_bits);
        dsc[i].ofs_y = readSigned(&it, h.xy_bits);
        dsc[i].box_w = readBits(&it, h.wh_bits);
        dsc[i].box_h = readBits(&it, h.wh_bits);
        uint32_t next = i < locaCount - 1 ? offsets[i + 1] : glyfLength;
        if (i == 0) { dsc[i].adv_w = 0; dsc[i].box_w = 0; dsc[i].box_h = 0; dsc[i].ofs_x = 0; dsc[i].ofs_y = 0; }
        dsc[i].bitmap_index = bitmapSize;
        if (dsc[i].box_w * dsc[i].box_h != 0) bitmapSize += next - offsets[i] - nbits / 8;
    }
    uint8_t * bitmap = calloc(bitmapSize + 1u, 1);
    for (uint32_t i = 1; i < locaCount; i++) {
        if (dsc[i].box_w * dsc[i].box_h == 0) continue;
        seekTo(glyfStart + offsets[i]);
        bit_iterator_t it = {-1, 0};
        readBits(&it, nbits);
        uint32_t next = i < locaCount - 1 ? offsets[i + 1] : glyfLength;
        uint32_t size = next - offsets[i] - nbits / 8;
        uint8_t * to = &bitmap[dsc[i].bitmap_index];
        if (nbits % 8 == 0) { readNext(to, size); continue; }
        for (uint32_t k = 0; k + 1 < size; k++) to[k] = (uint8_t)readBits(&it, 8);
        /* The last fragment goes to the high bits, as the loader shifts it. */
        to[size - 1] = (uint8_t)(readBits(&it, 8 - nbits % 8) << (nbits % 8));
    }
    bindsc.glyph_dsc = dsc;
    bindsc.glyph_bitmap = bitmap;

    if (h.tables_count < 4) { bindsc.kern_scale = 0; return; }
    uint32_t kernStart = glyfStart + glyfLength;
    readLabel(kernStart, "kern");
    uint8_t type, padding[3];
    readNext(&type, 1); readNext(padding, 3);
    if (type == 0) {
        uint32_t count;
        readNext(&count, 4);
        lv_font_fmt_txt_kern_pair_t * pairs = calloc(1, sizeof *pairs);
        size_t idsSize = (h.glyph_id_format == 0 ? 2u : 4u) * count;
        void * ids = malloc(idsSize + 1u);
        int8_t * values = malloc(count + 1u);
        readNext(ids, idsSize); readNext(values, count);
        pairs->glyph_ids = ids; pairs->values = values; pairs->pair_cnt = count; pairs->glyph_ids_size = h.glyph_id_format;
        bindsc.kern_dsc = pairs;
    } else if (type == 3) {
        uint16_t mappingLength; uint8_t rows, cols;
        readNext(&mappingLength, 2); readNext(&rows, 1); readNext(&cols, 1);
        lv_font_fmt_txt_kern_classes_t * classes = calloc(1, sizeof *classes);
        uint8_t * left = malloc(mappingLength), * right = malloc(mappingLength);
        int8_t * values = malloc((size_t)rows * cols + 1u);
        readNext(left, mappingLength); readNext(right, mappingLength); readNext(values, (size_t)rows * cols);
        classes->left_class_mapping = left; classes->right_class_mapping = right; classes->class_pair_values = values;
        classes->left_class_cnt = rows; classes->right_class_cnt = cols;
        bindsc.kern_dsc = classes;
        bindsc.kern_classes = 1;
    } else {
        exit(5);
    }
}
)";

// The binary font at `path` as LVGL 9 loads and draws it.
LvglReading readBinary(const ScratchFolder& scratch, const std::string& path, const std::vector<std::string>& flags = {})
{
    // The reader program includes this source after lvgl.h, so the loader shares one translation
    // unit with the reader and sees the same structures. Its constructor fills `binfont` before
    // main() looks at it, finding each section by adding up the lengths of those before it: "cmap"
    // starts where "head" ends, and so on to "kern". Besides the statuses named above, it ends
    // with 5 on a cmap type, "loca" format or kern type that it has no branch for.
    writeFile(scratch.path("binfont.c"), BinaryLoader);
    // The quotes are part of the macro's value, so BINFONT_PATH expands to a string literal that
    // fopen() can take.
    std::vector<std::string> allFlags = {"-DBINFONT_PATH=\"" + path + "\""};
    // A caller's flags reach the loader and the reader alike. That matters for
    // LV_FONT_FMT_TXT_LARGE, which changes the glyph structure that one fills and the other
    // prints.
    allFlags.insert(allFlags.end(), flags.begin(), flags.end());
    // It has to be gcc and a .c file, for the loader assigns calloc()'s result without a cast,
    // which C++ refuses. "binfont" must stay the name of the loader's lv_font_t: the reader takes
    // its address by that name, which works for a static object because the source is included,
    // not linked.
    return readLvgl(scratch, 9, "gcc", "binfont.c", "binfont", allFlags);
}

// Each test gets a scratch folder of its own. Within a test the cases reuse the same file names,
// so a case must write its font and read it back before the next one starts.
class FontLvglBinaryTest : public ::testing::Test {
protected:
    ScratchFolder scratch;
};

}  // namespace

// Checks the whole path against values worked out by hand: the font is converted at each depth,
// loaded, and compared glyph by glyph. As a BDF glyph has only set and clear pixels, each expected
// level is either 0 or the top of the depth, and no tolerance is needed.
TEST_F(FontLvglBinaryTest, HandMadeBdfGlyphsLoadWithTheirLevelsBoxesAndAdvances)
{
    writeFile(scratch.path("hand.bdf"), handMadeBdf());
    // handMadeBdf()'s own glyphs: DWIDTH in 1/16 px, the BBX, and the BITMAP rows, a set bit
    // the top level of the depth.
    struct Expected { char code; const char* metrics; int width; std::vector<unsigned> rows; };
    // The metrics read adv_w, box_w, box_h, ofs_x, ofs_y, as the reader prints them: 'A' advances
    // 128 / 16 = 8 px and its 8 by 8 box starts one pixel below the baseline. Its last row, 0x00,
    // is expected too, so a converter that trimmed blank rows would fail here. Rows are
    // left-aligned in a byte whatever the width.
    const std::vector<Expected> glyphs = {
        {'.', "64 2 2 1 0", 2, {0xC0, 0xC0}},
        {'A', "128 8 8 0 -1", 8, {0x18, 0x24, 0x42, 0x7E, 0x42, 0x42, 0x42, 0x00}},
        {'T', "96 5 7 0 0", 5, {0xF8, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20}},
    };
    struct Case { int bits; bool compressed; };
    // Compression is tried at 2 and 4 bits only. The compressed cases expect exactly the levels of
    // the plain ones, as the reader has undone the compression by then.
    for (const Case c : {Case{1, false}, Case{2, false}, Case{4, false}, Case{8, false}, Case{2, true}, Case{4, true}}) {
        SCOPED_TRACE(std::to_string(c.bits) + (c.compressed ? " compressed" : ""));
        // The highest level a pixel can hold: 1, 3, 15 and 255 for 1, 2, 4 and 8 bits.
        const int top = (1 << c.bits) - 1;
        // The range asks for 95 characters, though the BDF font is expected to yield three. The
        // count checked below shows that the absent ones are left out and not written as empty
        // glyphs.
        std::vector<std::string> arguments = {"--format", "lvgl9-bin", "--bpp", std::to_string(c.bits), "--size", "8",
                                              "--range", "0x20-0x7E", "-o", scratch.path("hand.bin"), scratch.path("hand.bdf")};
        if (c.compressed)
            arguments.push_back("--compress");
        const CommandOutcome result = font(arguments);
        ASSERT_EQ(result.status, 0) << result.err;
        // No flag is needed for the compressed cases: the loader copies the header's
        // compression_id to bitmap_format, and the reader decompresses whenever that is not 0.
        const LvglReading reading = readBinary(scratch, scratch.path("hand.bin"));
        EXPECT_EQ(reading.line, "line 8 base 1 bpp " + std::to_string(c.bits));
        // With the count equal and each expected code found below, the font can hold no other
        // character.
        ASSERT_EQ(reading.glyphs.size(), glyphs.size());
        for (const Expected& glyph : glyphs) {
            SCOPED_TRACE(glyph.code);
            ASSERT_TRUE(reading.glyphs.contains(static_cast<unsigned>(glyph.code)));
            const LvglGlyph& read = reading.glyphs.at(static_cast<unsigned>(glyph.code));
            EXPECT_EQ(read.metrics, glyph.metrics);
            std::vector<int> levels;
            // Unpacks a row from the top bit down. For 'A', 0x18 is 00011000, so x = 3 and x = 4
            // give `top` and the other six give 0. For 'T', five pixels wide, the low three bits
            // of 0xF8 are never looked at.
            for (unsigned row : glyph.rows)
                for (int x = 0; x < glyph.width; ++x)
                    levels.push_back((row >> (7 - x) & 1u) != 0 ? top : 0);
            EXPECT_EQ(read.levels, levels);
        }
    }
}

// Uses lv_font_conv as the reference: both tools convert the same face, characters and depth, and
// both results pass through the same loader and reader, so a difference comes from the files
// alone. Boxes must agree exactly, advances to within a pixel, and levels to within one step.
TEST_F(FontLvglBinaryTest, DejaVuAndNotoLoadAsLvFontConvsBinaryFontsDoWithinALevelAndNoLargerCompressed)
{
    // This comes before any conversion, so a machine without the npm tool reports a skipped test
    // and not a failed command.
    if (!lvFontConvInstalled())
        GTEST_SKIP() << "lv_font_conv is not installed: run scripts/setup --tests";
    // Latin and symbols each font has: DejaVu's arrows and bullet, Noto Sans's bullet, dagger,
    // per mille and euro sign (the Latin ranges whole: 95 + 96 characters).
    struct Font { std::string path; std::string ranges; std::size_t characters; };
    // The counts are checked against the reference font below, so a face that lacks one of the
    // characters fails the test instead of quietly narrowing it.
    const std::vector<Font> fonts = {
        {DejaVuSans, "0x20-0x7E,0xA0-0xFF,0x2190-0x2199,0x2022", 95 + 96 + 10 + 1},
        {"/usr/share/fonts/truetype/noto/NotoSans-Regular.ttf", "0x20-0x7E,0xA0-0xFF,0x2020,0x2022,0x2030,0x20AC", 95 + 96 + 4},
    };
    struct Case { int bits; bool compressed; };
    for (const Font& face : fonts) {
        for (const Case c : {Case{1, false}, Case{2, false}, Case{4, false}, Case{8, false}, Case{2, true}, Case{4, true}}) {
            SCOPED_TRACE(face.path + " " + std::to_string(c.bits) + (c.compressed ? " compressed" : ""));
            const std::string& ranges = face.ranges;
            // Kerning is turned off here and not asked for in our command, so neither side's file
            // size includes a table that the other lacks.
            std::vector<std::string> theirs = {"node", QUORVEL_LV_FONT_CONV, "--font", face.path, "--size", "16", "--bpp",
                                               std::to_string(c.bits), "--range", ranges, "--format", "bin", "--no-kerning",
                                               "-o", scratch.path("reference.bin")};
            // --em makes the size the height of the em, which is how lv_font_conv takes its own
            // --size. Without the same scale on both sides the boxes could not be compared
            // exactly.
            std::vector<std::string> ours = {"--format", "lvgl9-bin", "--bpp", std::to_string(c.bits), "--size", "16", "--em",
                                             "--range", ranges, "-o", scratch.path("ours.bin"), face.path};
            // The two tools have opposite defaults: ours packs bitmaps only when told to,
            // lv_font_conv unless told not to. So exactly one of the commands gets an extra flag
            // in each case.
            if (c.compressed)
                ours.push_back("--compress");
            else
                theirs.push_back("--no-compress");
            const CommandOutcome reference = run(theirs);
            ASSERT_EQ(reference.status, 0) << reference.err;
            const CommandOutcome result = font(ours);
            ASSERT_EQ(result.status, 0) << result.err;

            const std::vector<std::string> compressedOn = {"-DLV_USE_FONT_COMPRESSED=1"};
            const LvglReading expected = readBinary(scratch, scratch.path("reference.bin"), compressedOn);
            const LvglReading read = readBinary(scratch, scratch.path("ours.bin"), compressedOn);
            // Both counts are asserted before the loop. Together with the lookup of each reference
            // code in our font, they prove that the two hold the same set of characters.
            ASSERT_EQ(expected.glyphs.size(), face.characters);
            ASSERT_EQ(read.glyphs.size(), expected.glyphs.size());
            int moreThanALevel = 0;
            for (const auto& [code, glyph] : expected.glyphs) {
                SCOPED_TRACE(code);
                ASSERT_TRUE(read.glyphs.contains(code));
                const LvglGlyph& mine = read.glyphs.at(code);
                // lv_font_conv's binary fonts hold whole pixels (adv_w a multiple of 16), ours 1/16 px as
                // the C fonts do: the same advance, kept finer, so less than a pixel apart.
                unsigned advance = 0, theirAdvance = 0;
                // Reads only adv_w, the first number of the metrics; the remaining four are
                // compared as text below.
                ASSERT_EQ(std::sscanf(mine.metrics.c_str(), "%u", &advance), 1);
                ASSERT_EQ(std::sscanf(glyph.metrics.c_str(), "%u", &theirAdvance), 1);
                EXPECT_EQ(theirAdvance % 16, 0u);
                // Both are cast to int first, since an unsigned difference would wrap when ours is
                // the smaller. As an example, 100 (6.25 px) against 96 (6 px) differs by 4 and
                // passes, while 16 would be a whole pixel.
                EXPECT_LT(std::abs(static_cast<int>(advance) - static_cast<int>(theirAdvance)), 16);
                // From the first space on, the metrics are the box and its offsets: "128 8 8 0 -1"
                // leaves " 8 8 0 -1". These get no tolerance, because levels can be compared pixel
                // by pixel only when both boxes cover the same pixels.
                EXPECT_EQ(mine.metrics.substr(mine.metrics.find(' ')), glyph.metrics.substr(glyph.metrics.find(' ')));
                // An assertion, not an expectation, as the loop below indexes both vectors with
                // one counter.
                ASSERT_EQ(mine.levels.size(), glyph.levels.size());
                for (std::size_t k = 0; k < glyph.levels.size(); ++k)
                    moreThanALevel += std::abs(mine.levels[k] - glyph.levels[k]) > 1 ? 1 : 0;
            }
            // The count runs over all glyphs of the case, so a font that is off throughout gives
            // one failure with a total and not one for each pixel.
            EXPECT_EQ(moreThanALevel, 0);
            // Each of our glyph records takes 4 bits more for the finer advance, at most a byte once
            // it is padded: past that, no larger than lv_font_conv's.
            if (c.compressed) {
                // The allowance is one byte for each character: 202 bytes for DejaVu's set and 195
                // for Noto Sans's.
                EXPECT_LE(readFile(scratch.path("ours.bin")).size(), readFile(scratch.path("reference.bin")).size() + read.glyphs.size());
            }
        }
    }
}

// Converts the same characters to both formats and compares the kerning LVGL would apply. The
// reader prints the resulting value for each pair of characters, so the two files may store it
// differently, as pairs or as classes, and still have to agree.
TEST_F(FontLvglBinaryTest, KerningLoadsAsTheCFontKeepsIt)
{
    // The C font's pairs are held against fontTools' reading of DejaVu's kern table beside
    // the C fonts' tests; here the binary font must give LVGL the same pairs and values.
    const std::vector<std::string> common = {"--kerning", "--size", "16", "--em", "--range", "0x20-0x7E", DejaVuSans};
    // Only the format and the output differ. Everything that affects the kerning sits in `common`,
    // so the two fonts cannot drift apart in size or range.
    std::vector<std::string> binary = {"--format", "lvgl9-bin", "-o", scratch.path("ours.bin")};
    std::vector<std::string> source = {"--format", "lvgl9", "-o", scratch.path("ours.c")};
    binary.insert(binary.end(), common.begin(), common.end());
    source.insert(source.end(), common.begin(), common.end());
    for (const std::vector<std::string>& arguments : {binary, source}) {
        const CommandOutcome result = font(arguments);
        ASSERT_EQ(result.status, 0) << result.err;
    }
    // The reader takes the address of `ours`, so the C file has to define its lv_font_t under the
    // name of its output file.
    const LvglReading expected = readLvgl(scratch, 9, "gcc", "ours.c", "ours");
    const LvglReading read = readBinary(scratch, scratch.path("ours.bin"));
    // Keeps the comparison from passing on nothing: two fonts without any kerning would have
    // equal, empty maps.
    ASSERT_GT(expected.kerning.size(), 100u);
    EXPECT_EQ(read.kerning, expected.kerning);
    EXPECT_EQ(read.glyphs.size(), expected.glyphs.size());
}

// Covers glyphs too big for LVGL's default structure: the tool must succeed, warn on its error
// stream, and write the full values, which a build with the large fields then reads back.
TEST_F(FontLvglBinaryTest, GlyphsPastTheSmallFieldsAreWrittenWholeWithAWarning)
{
    // DejaVu Sans's 'W' at a 300 px em: wider than 255 px, and an advance of 2025 of 2048
    // units, 296.63 px, so adv_w 4746 in 1/16 px, past the small field's 12 bits. At 8 bits a
    // pixel, after '@' and 'M', it starts past 64 KiB, so "loca" holds 32-bit offsets.
    const CommandOutcome result = font({"--format", "lvgl9-bin", "--bpp", "8", "--size", "300", "--em", "--chars", "@MW", "-o",
                                        scratch.path("large.bin"), DejaVuSans});
    ASSERT_EQ(result.status, 0) << result.err;
    // The status above is 0, so this is checked as a warning beside a finished font, not as the
    // reason for a failure.
    EXPECT_NE(result.err.find("warning: lvgl9-bin: the glyphs pass the fields LVGL keeps them in unless LV_FONT_FMT_TXT_LARGE is 1"),
              std::string::npos) << result.err;
    // The flag widens adv_w from 12 to 32 bits and box_w from 8 to 16 in the structure the loader
    // fills. With the small fields the file would be the same, but 4746 would be cut to 4746 -
    // 4096 = 650 on loading.
    const LvglReading reading = readBinary(scratch, scratch.path("large.bin"), {"-DLV_FONT_FMT_TXT_LARGE=1"});
    ASSERT_TRUE(reading.glyphs.contains('W'));
    unsigned advance = 0, width = 0;
    // Takes adv_w and box_w, the first two numbers of the metrics; both must be read for the
    // checks below to mean anything.
    ASSERT_EQ(std::sscanf(reading.glyphs.at('W').metrics.c_str(), "%u %u", &advance, &width), 2);
    EXPECT_EQ(advance, 4746u);
    EXPECT_GT(width, 255u);
    // 131072 bytes, twice what a 16-bit offset can reach, so this font stays one that calls for
    // the 32-bit form of "loca".
    EXPECT_GT(readFile(scratch.path("large.bin")).size(), 2 * 65536u);
}
