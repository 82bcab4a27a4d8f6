#include "convert/output_template.h"

#include <algorithm>
#include <utility>

namespace {

// Where the next [NAME] or [C-NAME] stands at `from` or after, and its length; npos if none.
// Neither can overlap the other: each opens with its only '[' and ends with its only ']'.
std::pair<std::size_t, std::size_t> nextNameWildcard(std::string_view text, std::size_t from)
{
    const std::size_t name = text.find(NameWildcard, from);
    const std::size_t identifier = text.find(IdentifierWildcard, from);
    if (identifier < name)
        return {identifier, IdentifierWildcard.size()};
    return {name, NameWildcard.size()};
}

}  // namespace

OutputTemplate::OutputTemplate(std::string_view templateText)
{
    std::size_t start = 0;
    for (;;) {
        const auto [at, length] = nextNameWildcard(templateText, start);
        const PreparedTemplate colourText(templateText.substr(start, at - start));
        longestColourText += colourText.longestExpansion();
        if (at == std::string_view::npos) {
            runs.push_back({colourText, NamePart::None});
            return;
        }
        const bool identifier = templateText.substr(at, length) == IdentifierWildcard;
        ++(identifier ? identifiers : names);
        runs.push_back({colourText, identifier ? NamePart::Identifier : NamePart::AsWritten});
        start = at + length;
    }
}

char* OutputTemplate::expandAt(char* at, const ReadoutNumbers& numbers, std::string_view name,
                               std::string_view identifier) const
{
    for (const Run& run : runs) {
        at = run.colourText.expandAt(at, numbers);
        if (run.after == NamePart::AsWritten)
            at = std::copy(name.begin(), name.end(), at);
        else if (run.after == NamePart::Identifier)
            at = std::copy(identifier.begin(), identifier.end(), at);
    }
    return at;
}
