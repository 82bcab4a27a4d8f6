// The parts of the output forms a reader cannot see by compiling them: names made from file
// names, the outputs' file names, LVGL's binary header byte by byte, the size limits, and
// EXIF orientation.
#include "picture/forms/form_text.h"
#include "picture/forms/form_traits.h"
#include "picture/pixels/row_encoder.h"
#include "picture/decode/orientation.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

TEST(PictureFormsTest, FileNamesBecomeCNames)
{
    const std::pair<const char*, const char*> cases[] = {
        {"my-logo@2x.png", "my_logo_2x"}, {"icons/arrow.left.png", "arrow_left"}, {"2x.png", "image_2x"},
        {"--x--.jpg", "x"},               {"caf\xc3\xa9.png", "caf"},          {"...png", "image"},
        {"logo", "logo"},                 {"int.png", "int_image"},            {"class.gif", "class_image"},
        {"char16_t.png", "char16_t_image"}, {"nullptr.png", "nullptr_image"},  {"_Bool.png", "Bool"},
    };
    for (const auto& [path, name] : cases) {
        SCOPED_TRACE(path);
        EXPECT_EQ(identifierFromFileName(path), name);
        EXPECT_EQ(cNameProblem(identifierFromFileName(path)), "") << "a name made from a file is always taken";
    }
}

TEST(PictureFormsTest, GivenNamesMustCompileInCAndCxx)
{
    // Refused: not identifiers, keywords of C23 or C++20, names C keeps for the compiler.
    const std::pair<const char*, bool> cases[] = {
        {"logo", true},   {"_logo", true},    {"logo_2x", true},  {"Int", true},
        {"int", false},   {"typeof", false},  {"co_await", false}, {"xor_eq", false},
        {"__logo", false}, {"_Logo", false},  {"2x", false},      {"my-logo", false},
        {"", false},      {"caf\xc3\xa9", false},
    };
    for (const auto& [name, taken] : cases) {
        SCOPED_TRACE(name);
        EXPECT_EQ(cNameProblem(name).empty(), taken) << cNameProblem(name);
    }
}

TEST(PictureFormsTest, OutputsInAFolderKeepThePicturesName)
{
    const std::pair<const char*, const char*> cases[] = {
        {"icons/icon-01.png", "icon-01"}, {"my-logo@2x.png", "my-logo@2x"}, {"a.b.png", "a.b"},
        {"logo", "logo"},                 {".hidden", ".hidden"},           {"./icons/.x.png", ".x"},
    };
    for (const auto& [path, stem] : cases) {
        SCOPED_TRACE(path);
        EXPECT_EQ(fileStem(path), stem);
    }
}

TEST(PictureFormsTest, Lvgl9BinaryHeaderAndData)
{
    // 0x19, the format, flags 0, width 3, height 1, stride 6, reserved 0: all little-endian; then
    // the words and, for RGB565A8, the alpha plane. Formats from LVGL 9's lv_color_format_t
    // (src/misc/lv_color.h): RGB565 0x12 low byte first, RGB565A8 0x14, RGB565_SWAPPED 0x1B high
    // byte first (as LVGL's scripts/LVGLImage.py unpacks it: data[2i] << 8 | data[2i + 1]).
    const std::uint32_t words[] = {0xF800, 0x07E0, 0x1234};
    const std::uint8_t alpha[] = {0xFF, 0x80, 0x00};
    struct Case { const char* what; bool alpha; bool swap; std::vector<std::uint8_t> expected; };
    const Case cases[] = {
        {"RGB565", false, false, {0x19, 0x12, 0, 0, 3, 0, 1, 0, 6, 0, 0, 0, 0x00, 0xF8, 0xE0, 0x07, 0x34, 0x12}},
        {"RGB565_SWAPPED", false, true, {0x19, 0x1B, 0, 0, 3, 0, 1, 0, 6, 0, 0, 0, 0xF8, 0x00, 0x07, 0xE0, 0x12, 0x34}},
        {"RGB565A8", true, false,
         {0x19, 0x14, 0, 0, 3, 0, 1, 0, 6, 0, 0, 0, 0x00, 0xF8, 0xE0, 0x07, 0x34, 0x12, 0xFF, 0x80, 0x00}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        OutputDescription description;
        description.name = "x";
        description.shape = {3, 1};
        description.format = pixelFormatFor(OutputForm::Lvgl9Bin, c.swap);
        description.alpha = c.alpha;
        std::string packed;
        encodeRows(description.format, words, 3, packed);
        auto writer = makeFormWriter(OutputForm::Lvgl9Bin, description);
        std::string out;
        writer->begin(out);
        writer->stride(packed, c.alpha ? std::span<const std::uint8_t>(alpha) : std::span<const std::uint8_t>(), out);
        writer->end(out);
        EXPECT_EQ(std::vector<std::uint8_t>(out.begin(), out.end()), c.expected);
    }
}

TEST(PictureFormsTest, LvglSizeLimits)
{
    // LVGL 8's header has 11-bit sides; LVGL 9's 16-bit sides and a 16-bit stride, so at two
    // bytes a pixel at most 32767 pixels a row.
    struct Case { OutputForm form; PictureShape shape; const char* problem; };
    const Case cases[] = {
        {OutputForm::Lvgl8, {2047, 2047}, ""},
        {OutputForm::Lvgl8, {2048, 1}, "is 2048x1, larger than LVGL 8's images allow (2047 a side)"},
        {OutputForm::Lvgl8, {1, 2048}, "is 1x2048, larger than LVGL 8's images allow (2047 a side)"},
        {OutputForm::Lvgl9Bin, {32767, 65535}, ""},
        {OutputForm::Lvgl9, {32768, 1}, "is 32768x1, larger than LVGL 9's images allow (32767 a side)"},
        {OutputForm::Lvgl9Bin, {1, 65536}, "is 1x65536, larger than LVGL 9's images allow (32767 a side)"},
        {OutputForm::C, {100000, 100000}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.shape.width) + "x" + std::to_string(c.shape.height));
        for (bool swap : {false, true})
            EXPECT_EQ(formProblem(c.form, pixelFormatFor(c.form, swap), c.shape), c.problem);
    }
}

TEST(PictureFormsTest, EachFormsWordsInItsReadersByteOrder)
{
    // The panels take a word high byte first; LVGL 9 reads RGB565 (0x12) little-endian and
    // RGB565_SWAPPED (0x1B) high byte first. --swap gives each form the other order.
    struct Case { OutputForm form; bool swap; const char* format; std::uint8_t lvgl9Code; };
    const Case cases[] = {
        {OutputForm::C, false, "rgb565be", 0x1B},       {OutputForm::C, true, "rgb565le", 0x12},
        {OutputForm::Raw, false, "rgb565be", 0x1B},     {OutputForm::MicroPython, true, "rgb565le", 0x12},
        {OutputForm::Lvgl9, false, "rgb565le", 0x12},   {OutputForm::Lvgl9Bin, true, "rgb565be", 0x1B},
        {OutputForm::Lvgl8, false, "rgb565le", 0x12},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(traitsOf(c.form).name) + (c.swap ? " --swap" : ""));
        const PixelFormat& format = pixelFormatFor(c.form, c.swap);
        EXPECT_EQ(format.name, c.format);
        EXPECT_EQ(format.lvgl9Code, c.lvgl9Code);
    }
}

TEST(PictureFormsTest, FormNamesComeFromOneTable)
{
    EXPECT_EQ(formNamesText(false), "c, bytes, raw, micropython, lvgl9, lvgl9-bin or lvgl8");
    EXPECT_EQ(formNamesText(true), "c, bytes, raw or micropython");
    for (const FormTraits& traits : formTraits()) {
        SCOPED_TRACE(traits.name);
        ASSERT_NE(findForm(traits.name), nullptr);
        EXPECT_EQ(findForm(traits.name)->form, traits.form);
        EXPECT_EQ(&traitsOf(traits.form), &traits);
    }
    EXPECT_EQ(findForm("png"), nullptr);
}

namespace {

std::vector<std::uint8_t> exifWithOrientation(bool littleEndian, int orientation)
{
    // The TIFF data starts after these six bytes, and offsets inside it count from there.
    std::vector<std::uint8_t> segment = {'E', 'x', 'i', 'f', 0, 0};
    const auto u16 = [&](unsigned value) {
        if (littleEndian)
            segment.insert(segment.end(), {static_cast<std::uint8_t>(value), static_cast<std::uint8_t>(value >> 8)});
        else
            segment.insert(segment.end(), {static_cast<std::uint8_t>(value >> 8), static_cast<std::uint8_t>(value)});
    };
    segment.insert(segment.end(), littleEndian ? 'I' : 'M');
    segment.insert(segment.end(), littleEndian ? 'I' : 'M');
    u16(42);
    // A 32-bit number goes out as two halves, the low one first only in little-endian order. The
    // directory follows directly on the header of 2 + 2 + 4 = 8 bytes.
    littleEndian ? (u16(8), u16(0)) : (u16(0), u16(8));   // the first directory at offset 8
    u16(2);                                               // two entries
    // An entry takes 12 bytes; this one makes the reader step over a foreign tag before it gets to
    // the orientation.
    u16(0x010F), u16(2), u16(1), u16(0), u16(0), u16(0);  // Make: ASCII, not ours
    u16(0x0112), u16(3), littleEndian ? (u16(1), u16(0)) : (u16(0), u16(1));
    // A short value sits at the front of its four-byte field in either byte order, so the padding
    // comes second both times.
    u16(static_cast<unsigned>(orientation)), u16(0);
    return segment;
}

// Collects the red byte of each pixel as a letter, so a whole picture can be compared as one
// string.
class CollectingSink : public RowSink {
public:
    // row() gets a bare pointer, so the width has to be kept from here; begin comes before the
    // first row.
    void begin(PictureShape s) override { shape = s; }
    void row(const std::uint8_t* rgba) override
    {
        for (std::uint32_t x = 0; x < shape.width; ++x)
            pixels += static_cast<char>(rgba[x * 4]);
    }
    void end() override {}
    PictureShape shape;
    std::string pixels;
};

}  // namespace

TEST(PictureFormsTest, ExifOrientationIsReadInEitherByteOrder)
{
    for (bool littleEndian : {true, false})
        for (int orientation = 1; orientation <= 8; ++orientation) {
            SCOPED_TRACE(orientation);
            const std::vector<std::uint8_t> segment = exifWithOrientation(littleEndian, orientation);
            EXPECT_EQ(exifOrientation(segment.data(), segment.size()), orientation);
        }
    std::vector<std::uint8_t> cut = exifWithOrientation(true, 6);
    // Of the 40 bytes 34 remain. The cut falls inside the second entry's count, so its tag can
    // still be read but its value is gone.
    cut.resize(cut.size() - 6);
    EXPECT_EQ(exifOrientation(cut.data(), cut.size()), 1) << "a cut directory is as good as none";
}

TEST(PictureFormsTest, OrientationsTurnAndMirrorAsViewersShowThem)
{
    // Stored "abc" over "def"; as the EXIF standard's drawings show each orientation.
    const std::pair<int, const char*> cases[] = {
        {1, "abcdef"}, {2, "cbafed"}, {3, "fedcba"}, {4, "defabc"},
        {5, "adbecf"}, {6, "daebfc"}, {7, "fcebda"}, {8, "cfbead"},
    };
    for (const auto& [orientation, shown] : cases) {
        SCOPED_TRACE(orientation);
        CollectingSink collected;
        OrientingSink sink(orientation, collected);
        sink.begin({3, 2});
        for (const char* row : {"abc", "def"}) {
            std::uint8_t rgba[12] = {};
            for (int x = 0; x < 3; ++x)
                rgba[x * 4] = static_cast<std::uint8_t>(row[x]);
            sink.row(rgba);
        }
        // Orientation 3 shows the last stored row first, so its output cannot start before that
        // row is in; the result is read after end().
        sink.end();
        EXPECT_EQ(collected.pixels, shown);
        // Orientations 5 to 8 swap the sides, and the stored 3 by 2 becomes 2 by 3. In 6, a
        // quarter turn clockwise, the left column a over d becomes the top row "da".
        EXPECT_EQ(collected.shape.width, orientation >= 5 ? 2u : 3u);
    }
}

TEST(PictureFormsTest, HexItemsFillLinesAcrossCalls)
{
    using namespace std::string_literals;   // bytes with a 0 among them
    // Written by hand as a C array's lines: an indent of four, items "0x" and their bytes'
    // digits in order, each followed by a comma, a line end after `perLine` items, and the
    // line carried on from one call to the next.
    struct Case {
        const char* what;
        int perLine;
        std::size_t itemBytes;
        std::vector<std::string> calls;
        std::string text;
    };
    const Case cases[] = {
        {"bytes over two lines", 3, 1, {"\x00\x0f\xa5\xff"s}, "    0x00, 0x0F, 0xA5,\n    0xFF,\n"},
        {"a line carried into the next call", 4, 1, {"\x01\x02"s, "\x03\x04\x05"s}, "    0x01, 0x02, 0x03, 0x04,\n    0x05,\n"},
        {"words high byte first", 2, 2, {"\x1f\xf8\x00\x1f\xff\xff"s}, "    0x1FF8, 0x001F,\n    0xFFFF,\n"},
        {"three bytes", 16, 3, {"\xab\xcd\xef\x01\x23\x45"s}, "    0xABCDEF, 0x012345,\n"},
        {"four bytes", 1, 4, {"\xde\xad\xbe\xef\x80\x00\x00\x01"s}, "    0xDEADBEEF,\n    0x80000001,\n"},
        {"a call with nothing", 2, 1, {"\x7e"s, ""s, "\x7f"s}, "    0x7E, 0x7F,\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ArrayLines lines(c.perLine);
        std::string text;
        for (const std::string& bytes : c.calls)
            lines.addHexItems(text, bytes, c.itemBytes);
        lines.finish(text);
        EXPECT_EQ(text, c.text);
    }
}
