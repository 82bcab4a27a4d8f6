// The text each colour becomes: a labelled readout of its values (the default), one of the
// picker's clipboard formats, or a template. A format is written as the template it is
// (formatTemplate), every value by the picker's own wildcard steps, so both programs give
// the same text to the character.
#pragma once

#include "colour/formats.h"
#include "convert/output_stream.h"
#include "convert/output_template.h"

#include <string>
#include <string_view>

enum class OutputStyle { Readout, Format, Template };

struct OutputChoice {
    OutputStyle style = OutputStyle::Readout;
    OutputFormat format = OutputFormat::Rgb;   // for OutputStyle::Format
    std::string templateText;                  // for OutputStyle::Template
};

// Where a colour came from, named on the first line of its readout: {"Input", "#3498db"};
// and the name the input gave it, as written for a template's [NAME] and as a C identifier
// for its [C-NAME].
struct ColourOrigin {
    std::string_view label;
    std::string_view text;
    std::string_view name = {};
    std::string_view identifier = {};
};

// The chosen output holds [C-NAME], so that every colour needs a name that gives a C identifier.
bool templateNeedsIdentifiers(const OutputChoice& choice);

// The readout's lines, each ending in a newline: a label padded to ReadoutLabelWidth, then the value.
inline constexpr std::size_t ReadoutLabelWidth = 16;
std::string readoutText(Color24 colour, const ColourOrigin& origin);

// Writes colours one after another: one line each in a format or a template, readouts
// separated by one blank line.
class ColourWriter {
public:
    ColourWriter(const OutputChoice& choice, OutputStream& out);

    void write(Color24 colour, const ColourOrigin& origin);
    // With `templateText` in place of the chosen template ([NAME] and [C-NAME] still to replace).
    void write(Color24 colour, const ColourOrigin& origin, std::string_view templateText);
    std::size_t written() const { return count; }
    bool needsIdentifiers() const { return identifiers; }

private:
    void writeLine(const OutputTemplate& line, Color24 colour, const ColourOrigin& origin);

    const OutputChoice& choice;
    OutputStream& out;
    OutputTemplate outputTemplate;   // the chosen format or template, taken apart once for all colours
    bool identifiers;                // the chosen one holds [C-NAME]
    std::size_t count = 0;
};
