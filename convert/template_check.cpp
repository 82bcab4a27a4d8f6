/*
 * Finds the first bracketed text in a template that matches a known wildcard apart from case and
 * blanks, and returns it with the proper spelling. Template text and wildcards both go through
 * folded, and the unfolded forms are then compared to let exact spellings pass.
 */
#include "convert/template_check.h"

#include "colour/formats.h"
#include "convert/colour_output.h"

#include <vector>

namespace {

// Longer than any wildcard with a few blanks in it: a longer bracketed text is no near miss.
constexpr std::size_t LongestToken = 24;

// Upper case, blanks dropped: "[h-16bw ]" and "[H-16bW]" both give "[H-16BW]".
std::string folded(std::string_view token)
{
    std::string result;
    for (char c : token) {
        if (c == ' ' || c == '\t')
            continue;
        result += c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
    }
    return result;
}

}  // namespace

std::optional<NearMissWildcard> findNearMissWildcard(std::string_view templateText, bool paletteWildcards)
{
    std::vector<std::string_view> wildcards = templateWildcards();
    wildcards.push_back(NameWildcard);
    wildcards.push_back(IdentifierWildcard);
    if (paletteWildcards) {
        wildcards.push_back("[ROW]");
        wildcards.push_back("[COL]");
    }
    // Kept in step with wildcards: the same index gives the folded and the proper spelling.
    std::vector<std::string> foldedWildcards;
    for (std::string_view wildcard : wildcards)
        foldedWildcards.push_back(folded(wildcard));

    for (std::size_t open = templateText.find('['); open != std::string_view::npos;
         open = templateText.find('[', open + 1)) {
        // Stopping at either bracket handles a stray opening one: in "[[name]" the first '[' meets
        // another and is skipped, and the next round reads "[name]".
        const std::size_t end = templateText.find_first_of("[]", open + 1);
        if (end == std::string_view::npos || templateText[end] != ']' || end - open + 1 > LongestToken)
            continue;
        const std::string_view token = templateText.substr(open, end - open + 1);
        const std::string foldedToken = folded(token);
        for (std::size_t i = 0; i < wildcards.size(); ++i)
            if (foldedToken == foldedWildcards[i] && token != wildcards[i])
                return NearMissWildcard{std::string(token), wildcards[i]};
    }
    return std::nullopt;
}
