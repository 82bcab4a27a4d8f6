#include "convert/output_template.h"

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
        const std::string_view colourText = templateText.substr(start, at - start);
        if (at == std::string_view::npos) {
            runs.push_back({PreparedTemplate(colourText), NamePart::None});
            return;
        }
        const bool identifier = templateText.substr(at, length) == IdentifierWildcard;
        runs.push_back({PreparedTemplate(colourText), identifier ? NamePart::Identifier : NamePart::AsWritten});
        start = at + length;
    }
}

void OutputTemplate::expandInto(std::string& text, const ReadoutNumbers& numbers, std::string_view name,
                                std::string_view identifier) const
{
    for (const Run& run : runs) {
        run.colourText.expandInto(text, numbers);
        if (run.after == NamePart::AsWritten)
            text.append(name);
        else if (run.after == NamePart::Identifier)
            text.append(identifier);
    }
}
