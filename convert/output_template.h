// A template taken apart once, before the first colour, into the runs of it that the
// colour's wildcards fill and the command's own [NAME] and [C-NAME] between them. A name is
// put in as it is written: a GIMP colour named "[R]" stays "[R]". Each colour's text is
// appended where it goes, in the output's buffer. Knows nothing of where colours come from.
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

    // Appends the expansion for the colour of `numbers` with its name and identifier to `text`.
    void expandInto(std::string& text, const ReadoutNumbers& numbers, std::string_view name,
                    std::string_view identifier) const;

private:
    enum class NamePart { None, AsWritten, Identifier };
    struct Run {
        PreparedTemplate colourText;   // the colour's wildcards in this run
        NamePart after = NamePart::None;
    };
    std::vector<Run> runs;
};
