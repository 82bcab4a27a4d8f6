#include "font/glyph_collection.h"

#include "font/character_set.h"

GlyphCollection collectGlyphs(const std::vector<NamedFace>& faces, const std::vector<char32_t>& codes, std::size_t mostBytes)
{
    GlyphCollection result;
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
        bytesLeft -= glyph.coverage.size();
        result.font.glyphs.push_back(std::move(glyph));
    }
    if (result.font.glyphs.empty())
        result.problem = "none of the " + std::to_string(codes.size()) + " characters asked for is in the fonts";
    return result;
}
