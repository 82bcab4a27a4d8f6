// The text each colour becomes: a labelled readout of its values (the default), one of the
// picker's clipboard formats, or a template. Every value is made by the picker's own
// formatText and expandTemplate, so both programs give the same text to the character.
#pragma once

#include "colour/formats.h"
#include "convert/output_stream.h"

#include <string>
#include <string_view>

enum class OutputStyle { Readout, Format, Template };

struct OutputChoice {
    OutputStyle style = OutputStyle::Readout;
    OutputFormat format = OutputFormat::Rgb;   // for OutputStyle::Format
    std::string templateText;                  // for OutputStyle::Template
};

// Where a colour came from, named on the first line of its readout: {"Input", "#3498db"};
// and the name the input gave it, for a template's [NAME].
struct ColourOrigin {
    std::string_view label;
    std::string_view text;
    std::string_view name = {};
};

// The command's own wildcard, replaced before the colour's: the name a line gives its colour.
inline constexpr std::string_view NameWildcard = "[NAME]";

// The readout's lines, each ending in a newline: a label padded to ReadoutLabelWidth, then the value.
inline constexpr std::size_t ReadoutLabelWidth = 16;
std::string readoutText(Color24 colour, const ColourOrigin& origin);

// Writes colours one after another: one line each in a format or a template, readouts
// separated by one blank line.
class ColourWriter {
public:
    ColourWriter(const OutputChoice& choice, OutputStream& out)
        : choice(choice), out(out), preparedTemplate(choice.templateText),
          templateNames(choice.templateText.find(NameWildcard) != std::string::npos)
    {
    }

    void write(Color24 colour, const ColourOrigin& origin);
    // With `templateText` in place of the chosen template ([NAME] still to replace).
    void write(Color24 colour, const ColourOrigin& origin, std::string_view templateText);
    std::size_t written() const { return count; }

private:
    const OutputChoice& choice;
    OutputStream& out;
    PreparedTemplate preparedTemplate;   // the chosen one, taken apart once for all colours
    bool templateNames;                  // the chosen one holds [NAME]
    std::size_t count = 0;
};
