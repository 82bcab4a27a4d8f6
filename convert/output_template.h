// A template taken apart once, before the first colour, into the runs of it that the
// colour's wildcards fill and the command's own [NAME] and [C-NAME] between them. A name is
// put in as it is written: a GIMP colour named "[R]" stays "[R]". Each colour's text is
// written where it goes, in the output's buffer. Knows nothing of where colours come from.
#pragma once

#include "colour/formats.h"

#include <string>
#include <string_view>
#include <vector>

// The command's own wildcards: the name a line gives its colour, as written and as a C identifier.
inline constexpr std::string_view NameWildcard = "[NAME]";
inline constexpr std::string_view IdentifierWildcard = "[C-NAME]";

class OutputTemplate {
public:
    explicit OutputTemplate(std::string_view templateText);

    // The most bytes the expansion for a colour with a name and identifier of these lengths takes.
    std::size_t longestExpansion(std::size_t nameLength, std::size_t identifierLength) const
    {
        return longestColourText + names * nameLength + identifiers * identifierLength;
    }
    // Writes the expansion at `at`, which has room for longestExpansion(); returns where it ends.
    char* expandAt(char* at, const ReadoutNumbers& numbers, std::string_view name, std::string_view identifier) const;

private:
    enum class NamePart { None, AsWritten, Identifier };
    struct Run {
        PreparedTemplate colourText;   // the colour's wildcards in this run
        NamePart after = NamePart::None;
    };
    std::vector<Run> runs;
    std::size_t longestColourText = 0;
    std::size_t names = 0;         // [NAME]s
    std::size_t identifiers = 0;   // [C-NAME]s
};
