#include "font/font_face.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_BITMAP_H
#include FT_OUTLINE_H

#include <algorithm>
#include <cstdio>

namespace {

std::string freeTypeProblem(FT_Error error)
{
    char code[8];
    std::snprintf(code, sizeof code, "0x%02X", static_cast<unsigned>(error));
    return std::string("FreeType error ") + code;
}

std::string tooLarge()
{
    return "is too large a bitmap to make: all glyphs together are held to " + std::to_string(MostCoverageBytes >> 20) + " MiB";
}

int roundedPixels(FT_Pos value64)
{
    return static_cast<int>((value64 + 32) >> 6);
}

// A face with fixed sizes only (BDF, PCF): the strike whose line height, or em, is `pixels`.
std::string selectStrike(FT_Face face, const RenderChoices& choices)
{
    std::string offered;
    for (int strike = 0; strike < face->num_fixed_sizes; ++strike) {
        const FT_Bitmap_Size& size = face->available_sizes[strike];
        const int pixels = choices.emSize ? static_cast<int>((size.y_ppem + 32) >> 6) : size.height;
        if (pixels == choices.pixels)
            return FT_Select_Size(face, strike) == 0 ? "" : "its " + std::to_string(pixels) + " px bitmaps cannot be read";
        offered += (offered.empty() ? "" : ", ") + std::to_string(pixels);
    }
    return "is a bitmap font of " + offered + " px" + (choices.emSize ? " a em" : " line height") + " only, not " +
           std::to_string(choices.pixels);
}

}  // namespace

struct FontFace::State {
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    std::string bytes;   // FreeType reads the face from here for as long as it lives
    FT_Bitmap grey{};    // the rendered glyph as one byte a pixel, reused from glyph to glyph

    ~State()
    {
        if (library != nullptr)
            FT_Bitmap_Done(library, &grey);
        if (face != nullptr)
            FT_Done_Face(face);
        if (library != nullptr)
            FT_Done_FreeType(library);
    }
};

FontFace::FontFace() : state(std::make_unique<State>()) {}
FontFace::~FontFace() = default;

std::string FontFace::open(std::string bytes, const RenderChoices& wanted)
{
    choices = wanted;
    state->bytes = std::move(bytes);
    if (FT_Init_FreeType(&state->library) != 0)
        return "FreeType cannot start";
    FT_Bitmap_Init(&state->grey);
    const FT_Error error = FT_New_Memory_Face(state->library, reinterpret_cast<const FT_Byte*>(state->bytes.data()),
                                              static_cast<FT_Long>(state->bytes.size()), 0, &state->face);
    if (error != 0)
        return "is not a font FreeType reads (TrueType, OpenType, BDF, PCF...), or is damaged or cut short (" +
               freeTypeProblem(error) + ")";
    FT_Face face = state->face;
    if (FT_Select_Charmap(face, FT_ENCODING_UNICODE) != 0)
        return "has no Unicode character map";
    if (!FT_IS_SCALABLE(face))
        return selectStrike(face, choices);
    FT_Size_RequestRec request{};
    // REAL_DIM scales the ascender-to-descender height to the pixels asked.
    request.type = choices.emSize ? FT_SIZE_REQUEST_TYPE_NOMINAL : FT_SIZE_REQUEST_TYPE_REAL_DIM;
    request.height = static_cast<FT_Long>(choices.pixels) * 64;
    if (const FT_Error sizeError = FT_Request_Size(face, &request); sizeError != 0)
        return "cannot be set to " + std::to_string(choices.pixels) + " px (" + freeTypeProblem(sizeError) + ")";
    return "";
}

bool FontFace::hasCharacter(char32_t code) const
{
    return FT_Get_Char_Index(state->face, code) != 0;
}

double FontFace::kerning(char32_t left, char32_t right) const
{
    const FT_Face face = state->face;
    FT_Vector units{};
    if (!FT_HAS_KERNING(face) ||
        FT_Get_Kerning(face, FT_Get_Char_Index(face, left), FT_Get_Char_Index(face, right), FT_KERNING_UNSCALED, &units) != 0)
        return 0;
    // x_scale takes font units to 1/64 px, in 16.16.
    return static_cast<double>(units.x) * static_cast<double>(face->size->metrics.x_scale) / 65536.0 / 64.0;
}

LineMetrics FontFace::lines() const
{
    const FT_Face face = state->face;
    // Bitmap fonts carry no underline: it keeps its default, the row under the baseline.
    if (!FT_IS_SCALABLE(face))
        return {roundedPixels(face->size->metrics.ascender), roundedPixels(-face->size->metrics.descender)};
    // FreeType's size metrics are rounded outwards, a pixel more than asked; the design's
    // ascender is scaled here and the line keeps the height asked for.
    const FT_Fixed scale = face->size->metrics.y_scale;
    LineMetrics lines;
    lines.ascender = roundedPixels(FT_MulFix(face->ascender, scale));
    lines.descender = choices.emSize ? roundedPixels(FT_MulFix(-face->descender, scale)) : choices.pixels - lines.ascender;
    lines.underlinePosition = roundedPixels(FT_MulFix(face->underline_position, scale));
    lines.underlineThickness = std::max(1, roundedPixels(FT_MulFix(face->underline_thickness, scale)));
    return lines;
}

std::string FontFace::render(char32_t code, std::size_t mostBytes, Glyph& glyph)
{
    FT_Face face = state->face;
    // FreeType's auto-hinter for every font, as lv_font_conv hints: for grey glyphs lightly,
    // in height only, so the advances stay as designed; 1-bit glyphs fitted both ways.
    const FT_Int32 flags = !choices.hinting     ? FT_LOAD_NO_HINTING
                           : choices.monochrome ? FT_LOAD_TARGET_MONO | FT_LOAD_FORCE_AUTOHINT
                                                : FT_LOAD_TARGET_LIGHT | FT_LOAD_FORCE_AUTOHINT;
    if (const FT_Error error = FT_Load_Glyph(face, FT_Get_Char_Index(face, code), flags); error != 0)
        return "cannot be loaded (" + freeTypeProblem(error) + ")";
    FT_GlyphSlot slot = face->glyph;
    if (slot->format == FT_GLYPH_FORMAT_OUTLINE) {
        // A damaged outline may reach far past the em: its bitmap is measured before it is made.
        FT_BBox box;
        FT_Outline_Get_CBox(&slot->outline, &box);
        const auto side = [](FT_Pos low, FT_Pos high) { return static_cast<std::size_t>(((high + 63) >> 6) - (low >> 6)) + 1; };
        if (side(box.xMin, box.xMax) * side(box.yMin, box.yMax) > mostBytes)
            return tooLarge();
    }
    if (const FT_Error error = FT_Render_Glyph(slot, choices.monochrome ? FT_RENDER_MODE_MONO : FT_RENDER_MODE_NORMAL); error != 0)
        return "cannot be rendered (" + freeTypeProblem(error) + ")";
    // A damaged bitmap font may give a glyph its size and no pixels, which FreeType's
    // conversion would read through a null pointer.
    if (slot->bitmap.buffer == nullptr && slot->bitmap.width != 0 && slot->bitmap.rows != 0)
        return "has a glyph of " + std::to_string(slot->bitmap.width) + "x" + std::to_string(slot->bitmap.rows) + " pixels and no bitmap";
    if (const FT_Error error = FT_Bitmap_Convert(state->library, &slot->bitmap, &state->grey, 1); error != 0)
        return "has a bitmap of a kind this program does not take (" + freeTypeProblem(error) + ")";
    const FT_Bitmap& grey = state->grey;
    glyph.code = code;
    glyph.advance64 = static_cast<int>(slot->advance.x);
    glyph.linearAdvance = FT_IS_SCALABLE(face) ? slot->linearHoriAdvance : slot->advance.x * 1024;
    glyph.width = static_cast<int>(grey.width);
    glyph.height = static_cast<int>(grey.rows);
    glyph.left = slot->bitmap_left;
    glyph.top = slot->bitmap_top;
    if (std::size_t{grey.width} * grey.rows > mostBytes)
        return tooLarge();
    glyph.coverage.resize(std::size_t{grey.width} * grey.rows);
    // Levels 0 to num_grays - 1 (1 for a 1-bit bitmap) spread over 0-255.
    const unsigned top = grey.num_grays > 1 ? grey.num_grays - 1u : 1u;
    for (unsigned row = 0; row < grey.rows; ++row)
        for (unsigned column = 0; column < grey.width; ++column) {
            const unsigned level = grey.buffer[static_cast<std::ptrdiff_t>(row) * grey.pitch + column];
            glyph.coverage[std::size_t{row} * grey.width + column] = static_cast<std::uint8_t>(std::min(level, top) * 255 / top);
        }
    return "";
}
