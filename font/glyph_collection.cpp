/*
 * Gives each code asked for to the first face that has it, renders it there, and keeps a list of
 * the giving faces in step with the glyphs. That list later tells which pairs may be kerned
 * together. A budget of coverage bytes runs down across all the faces. A failed render or too many
 * glyphs for kerning ends the work early, with the glyphs gathered so far still in the result
 * beside the problem.
 */
#include "font/glyph_collection.h"

#include "font/character_set.h"

namespace {

// Each pair of glyphs given by the same face, as that face kerns it.
std::vector<KerningPair> kerningPairs(const std::vector<Glyph>& glyphs, const std::vector<const NamedFace*>& givers)
{
    // All ordered pairs are tried, a glyph with itself included, so 2048 glyphs from one face take
    // 4194304 lookups.
    std::vector<KerningPair> pairs;
    for (std::size_t left = 0; left < glyphs.size(); ++left)
        for (std::size_t right = 0; right < glyphs.size(); ++right)
            if (givers[left] == givers[right])
                if (const double pixels = givers[left]->face->kerning(glyphs[left].code, glyphs[right].code); pixels != 0)
                    pairs.push_back({left, right, pixels});
    return pairs;
}

}  // namespace

GlyphCollection collectGlyphs(const std::vector<NamedFace>& faces, const std::vector<char32_t>& codes, std::size_t mostBytes,
                              bool kerning)
{
    std::vector<const NamedFace*> givers;
    GlyphCollection result;
    // Needs at least one face, as front() of an empty vector is undefined.
    result.font.lines = faces.front().face->lines();
    std::size_t bytesLeft = mostBytes;
    for (const char32_t code : codes) {
        const NamedFace* giver = nullptr;
        for (const NamedFace& named : faces)
            if (named.face->hasCharacter(code)) {
                giver = &named;
                break;
            }
        if (giver == nullptr) {
            result.missing.push_back(code);
            continue;
        }
        Glyph glyph;
        if (std::string problem = giver->face->render(code, bytesLeft, glyph); !problem.empty()) {
            result.problem = giver->name + ": " + codePointName(code) + " " + problem;
            return result;
        }
        // The subtraction is unsigned, so it relies on render() keeping the coverage within the
        // bytes it was given.
        bytesLeft -= glyph.coverage.size();
        result.font.glyphs.push_back(std::move(glyph));
        // Pushed only where a glyph was, so that givers[k] gave glyphs[k] even after missing
        // codes.
        givers.push_back(giver);
    }
    if (kerning && result.font.glyphs.size() > MostKernedGlyphs) {
        result.problem = "--kerning: " + std::to_string(result.font.glyphs.size()) + " characters, and kerning is looked up pair by pair "
                         "for at most " + std::to_string(MostKernedGlyphs);
        return result;
    }
    if (kerning)
        result.font.kerning = kerningPairs(result.font.glyphs, givers);
    if (result.font.glyphs.empty())
        result.problem = "none of the " + std::to_string(codes.size()) + " characters asked for is in the fonts";
    return result;
}
