/*
 * Builds the labelled readout of a colour from a table of rows, and writes colours to an output
 * stream in the chosen style. A readout is assembled as a string first, while a format or template
 * is expanded directly into room the stream provides. Both routes raise the same count, which
 * decides where blank lines go between readouts.
 */
#include "convert/colour_output.h"

#include "colour/rgb565.h"

#include <array>

namespace {

// Which colour a readout line shows: the one given, or its rounded or its truncated word
// widened back to 8 bits per channel, as the X server and the display libraries widen it.
// The values index the readouts readoutText computes, in this order.
enum class Shown { Given, RoundedWord, TruncatedWord };

// One row of the table below; its value is formatText's result for the readout that `shown`
// selects.
struct ReadoutLine {
    std::string_view label;
    OutputFormat format;
    std::string_view templateText = {};   // for OutputFormat::YourString
    Shown shown = Shown::Given;
};

// The picker's four values in its own formats, then the forms display code writes.
constexpr std::array ReadoutLines{
    ReadoutLine{"RGB", OutputFormat::Rgb},
    ReadoutLine{"HEX", OutputFormat::Hex},
    ReadoutLine{"RGB 16bit", OutputFormat::Rgb16bit},
    ReadoutLine{"16bWORD", OutputFormat::Word16},
    ReadoutLine{"16bWORD hex", OutputFormat::YourString, "0x[H-16bW]"},
    ReadoutLine{"RGB 16bit hex", OutputFormat::YourString, "0x[H-RG16],0x[H-GB16]"},
    ReadoutLine{"Swapped hex", OutputFormat::YourString, "0x[H-16bS]"},
    ReadoutLine{"BGR hex", OutputFormat::YourString, "0x[H-BGR16]"},
    ReadoutLine{"Truncated hex", OutputFormat::YourString, "0x[H-T16bW]"},
    ReadoutLine{"Panel shows", OutputFormat::YourString, "[R],[G],[B] #[H-R][H-G][H-B]", Shown::RoundedWord},
    // Only where the two words differ.
    ReadoutLine{"Truncated shows", OutputFormat::YourString, "[R],[G],[B] #[H-R][H-G][H-B]", Shown::TruncatedWord},
};

void appendLine(std::string& text, std::string_view label, std::string_view value)
{
    text.append(label);
    // "RGB" gets 13 spaces, and a label of 16 characters or more still gets one. The comparison
    // comes first because the unsigned subtraction would wrap to a huge count.
    text.append(ReadoutLabelWidth > label.size() ? ReadoutLabelWidth - label.size() : 1, ' ');
    text.append(value);
    text.push_back('\n');
}

}  // namespace

std::string readoutText(Color24 colour, const ColourOrigin& origin)
{
    const int truncatedWord = rgb565Word(colour, WordRounding::Truncate);
    // Kept in the order of Shown, whose values index this array.
    const ColorReadout readouts[] = {
        computeReadout(colour),
        computeReadout(widenRgb565(static_cast<unsigned>(rgb565Word(colour, WordRounding::Nearest)))),
        computeReadout(widenRgb565(static_cast<unsigned>(truncatedWord))),
    };
    // readouts[0].word16 is the rounded word. 255,31,0 gives 0xF900 rounded and 0xF8E0 truncated,
    // so the last row appears; 255,0,0 gives 0xF800 both ways and the row is left out.
    const bool wordsDiffer = truncatedWord != readouts[0].word16;
    std::string text;
    appendLine(text, origin.label, origin.text);
    for (const ReadoutLine& line : ReadoutLines)
        if (line.shown != Shown::TruncatedWord || wordsDiffer)
            appendLine(text, line.label,
                       formatText(line.format, readouts[static_cast<int>(line.shown)], line.templateText));
    return text;
}

bool templateNeedsIdentifiers(const OutputChoice& choice)
{
    // The style is tested too, because templateText counts only for a template and no fixed format
    // holds this wildcard.
    return choice.style == OutputStyle::Template && choice.templateText.find(IdentifierWildcard) != std::string::npos;
}

namespace {

// The view points at a literal or into choice.templateText, so it must not outlive `choice`.
std::string_view chosenTemplate(const OutputChoice& choice)
{
    switch (choice.style) {
    case OutputStyle::Readout: break;
    case OutputStyle::Format: return formatTemplate(choice.format);
    case OutputStyle::Template: return choice.templateText;
    }
    // Empty for a readout, which readoutText builds without a single template.
    return {};
}

}  // namespace

// `choice` and `out` are kept as references, so both must outlive the writer.
ColourWriter::ColourWriter(const OutputChoice& choice, OutputStream& out)
    : choice(choice), out(out), outputTemplate(chosenTemplate(choice)), identifiers(templateNeedsIdentifiers(choice))
{
}

void ColourWriter::write(Color24 colour, const ColourOrigin& origin)
{
    if (choice.style != OutputStyle::Readout) {
        writeLine(outputTemplate, colour, origin);
        return;
    }
    // The blank line goes before every readout but the first, so the output does not end with one.
    if (count > 0)
        out.write("\n");
    out.write(readoutText(colour, origin));
    ++count;
}

// The given template is taken apart anew on each call, unlike the chosen one; in the other styles
// it is ignored.
void ColourWriter::write(Color24 colour, const ColourOrigin& origin, std::string_view templateText)
{
    if (choice.style == OutputStyle::Template)
        writeLine(OutputTemplate(templateText), colour, origin);
    else
        write(colour, origin);
}

void ColourWriter::writeLine(const OutputTemplate& line, Color24 colour, const ColourOrigin& origin)
{
    const ReadoutNumbers numbers = computeReadoutNumbers(colour);
    // The room asked for is an upper bound plus one byte for the newline. The lengths of the name
    // and identifier go into it because either can be longer than its wildcard; the returned
    // pointer marks where the text really ends.
    out.writeInPlace(line.longestExpansion(origin.name.size(), origin.identifier.size()) + 1, [&](char* at) {
        at = line.expandAt(at, numbers, origin.name, origin.identifier);
        *at = '\n';
        return at + 1;
    });
    ++count;
}
