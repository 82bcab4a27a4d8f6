// libFuzzer target for quorvel-font's reading of fonts: the first byte picks the format and
// its bits a pixel, the second the size (4 to 67 px, as line height or em) and hinting, the
// rest is the font file, read through FreeType from memory as the program reads it, then
// the printable ASCII, Latin-1 and a few symbols collected and written. The bitmaps are held
// to 16 MiB, under the fuzzer's 128 MB an allocation. Looks for crashes, leaks and undefined
// behaviour in our code and in FreeType as we drive it; and checks that a font that went
// through gave bytes.
#include "font/font_face.h"
#include "font/font_writer.h"
#include "font/glyph_collection.h"

#include <iterator>
#include <string>
#include <vector>

namespace {

struct FormChoice {
    FontForm form;
    int bits;
};
constexpr FormChoice Forms[] = {{FontForm::Adafruit, 1}, {FontForm::Lvgl8, 1},      {FontForm::Lvgl8, 2},     {FontForm::Lvgl9, 4},
                                {FontForm::Lvgl9, 8},    {FontForm::MicroPython, 1}, {FontForm::Vlw, 8},       {FontForm::VlwC, 8},
                                {FontForm::U8g2, 1},         {FontForm::Lvgl9Bin, 2}};

constexpr std::size_t MostFuzzedBytes = std::size_t{16} << 20;

std::vector<char32_t> fuzzedCodes()
{
    std::vector<char32_t> codes;
    for (char32_t code = 0x20; code <= 0xFF; ++code)
        if (code < 0x7F || code >= 0xA0)
            codes.push_back(code);
    for (char32_t code : {0x2022, 0x2190, 0x2192, 0x20AC, 0xFFFD})
        codes.push_back(code);
    return codes;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 2)
        return 0;
    const FormChoice choice = Forms[data[0] % std::size(Forms)];
    RenderChoices render;
    render.pixels = 4 + (data[1] & 63);
    render.emSize = data[1] & 0x40;
    render.hinting = (data[1] & 0x80) == 0;
    render.monochrome = choice.bits == 1;
    FontFace face;
    if (!face.open(std::string(reinterpret_cast<const char*>(data + 2), size - 2), render).empty())
        return 0;
    static const std::vector<char32_t> codes = fuzzedCodes();
    const GlyphCollection collection = collectGlyphs({{"fuzzed", &face}}, codes, MostFuzzedBytes);
    if (!collection.problem.empty())
        return 0;
    const WrittenFont written = writeFont(choice.form, collection.font, {"fuzzed", "fuzzed input", choice.bits});
    if (written.problem.empty() && written.bytes.empty())
        __builtin_trap();   // a font with glyphs gives a file
    return 0;
}
