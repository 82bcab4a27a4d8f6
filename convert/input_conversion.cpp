#include "convert/input_conversion.h"

#include "convert/c_identifier.h"
#include "convert/command_line.h"
#include "convert/input_lines.h"
#include "convert/line_input.h"
#include "convert/palette_file.h"
#include "text/terminal_text.h"

#include <cstring>
#include <optional>
#include <unistd.h>

namespace {

constexpr std::size_t LongestShownInput = 40;

// Printable as it is; a character a terminal acts on, a byte that is no UTF-8, a quote or
// a backslash escaped, so that a refused input can neither break the message's line nor
// send a terminal sequence nor turn the rest of the line around.
std::string shownInput(std::string_view text, bool cut)
{
    const EscapedText escaped = escapedForTerminal(text, "\"\\", LongestShownInput);
    std::string shown = "\"" + escaped.text;
    if (cut || text.size() > escaped.consumed)
        shown += "...";
    return shown + '"';
}

void writeError(std::string_view message)
{
    std::size_t written = 0;
    while (written < message.size()) {
        const ssize_t count = write(STDERR_FILENO, message.data() + written, message.size() - written);
        if (count < 0)
            return;
        written += static_cast<std::size_t>(count);
    }
}

// quorvel-convert: line 3: "#12345": REASON, with its newline.
std::string inputMessage(std::string_view where, std::string_view text, std::string_view reason, bool cut = false)
{
    std::string message = CommandName;
    message.append(": ").append(where).append(": ").append(shownInput(text, cut)).append(": ");
    return message.append(reason).append("\n");
}

// Why the input's name cannot fill [C-NAME].
std::string identifierRefusal(const LineInput& input, const CIdentifier& identifier)
{
    if (input.name.empty())
        return "[C-NAME] needs a name, and this colour has none";
    return "[C-NAME] needs a C identifier, and the name " + shownInput(input.name, false) + " has " +
           shownInput(identifier.refusedPart, false) + ", which none can hold";
}

// The output so far goes first, so that on a terminal the message stands after the
// colours that came before the refused one.
// `text` comes without the blanks around it; `input` is its reading.
bool convertOne(std::string_view text, const LineInput& input, std::string_view kind, long number, bool cut,
                ColourWriter& writer, OutputStream& out)
{
    const auto where = [&] { return std::string(kind) + " " + std::to_string(number); };
    if (!input.colour.accepted()) {
        out.flush();
        writeError(refusalMessage(where(), text, refusalReason(input), cut));
        return false;
    }
    CIdentifier identifier;
    if (writer.needsIdentifiers()) {
        identifier = cIdentifierOf(input.name);
        if (identifier.text.empty()) {
            out.flush();
            writeError(inputMessage(where(), text, identifierRefusal(input, identifier)));
            return false;
        }
    }
    writer.write(input.colour.colour, {"Input", text, input.name, identifier.text});
    return true;
}

}  // namespace

std::string refusalReason(const LineInput& input)
{
    const ColourInput& colour = input.colour;
    std::string reason;
    if (colour.problem == InputProblem::LeftOver) {
        const std::string_view read = input.colourText.substr(0, colour.read);
        const std::string_view rest = trimBlanks(input.colourText.substr(colour.read));
        reason.append("read ").append(shownInput(read, false)).append(" as a colour, but ");
        reason.append(shownInput(rest, false)).append(" was left over");
    } else {
        reason = problemText(colour.problem);
        // Four hex digits, so nothing in them needs escaping.
        if (colour.problem == InputProblem::BareHexWord)
            reason.append(": 0x").append(input.colourText);
    }
    if (!input.name.empty())
        reason.append(" (after the name ").append(shownInput(input.name, false)).append(")");
    return reason;
}

std::string refusalMessage(std::string_view where, std::string_view text, std::string_view reason, bool cut)
{
    return inputMessage(where, text, std::string(reason) + "; colours are " + std::string(AcceptedForms), cut);
}

bool convertArguments(const std::vector<std::string>& inputs, ColourWriter& writer, OutputStream& out)
{
    bool allAccepted = true;
    for (std::size_t i = 0; i < inputs.size(); ++i) {
        const std::string_view text = trimBlanks(inputs[i]);
        allAccepted =
            convertOne(text, readLineInput(text), "argument", static_cast<long>(i + 1), false, writer, out) && allAccepted;
    }
    return allAccepted;
}

bool convertLines(int descriptor, ColourWriter& writer, OutputStream& out)
{
    InputLines lines(descriptor, [&out] { out.flush(); });
    PaletteFile file;
    bool allAccepted = true;
    InputLine line;
    while (lines.next(line)) {
        const std::string_view text = trimBlanks(line.text);
        if (text.empty() && !line.cut)
            continue;
        const std::optional<LineInput> input =
            line.cut ? std::optional(LineInput{{0, InputProblem::NotAColour}, {}, text}) : file.read(text);
        if (input)
            allAccepted = convertOne(text, *input, "line", line.number, line.cut, writer, out) && allAccepted;
    }
    if (lines.error() != 0) {
        out.flush();
        writeError(std::string(CommandName) + ": standard input: " + std::strerror(lines.error()) + "\n");
        return false;
    }
    return allAccepted;
}
