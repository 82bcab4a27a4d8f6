#include "convert/input_conversion.h"

#include "convert/command_line.h"
#include "convert/input_lines.h"
#include "convert/line_input.h"
#include "text/terminal_text.h"

#include <cstring>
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

// The output so far goes first, so that on a terminal the message stands after the
// colours that came before the refused one.
// `text` comes without the blanks around it.
bool convertOne(std::string_view text, std::string_view kind, long number, bool cut, ColourWriter& writer,
                OutputStream& out)
{
    const LineInput input = cut ? LineInput{{0, InputProblem::NotAColour}, {}, text} : readLineInput(text);
    if (!input.colour.accepted()) {
        out.flush();
        writeError(refusalMessage(std::string(kind) + " " + std::to_string(number), text, refusalReason(input), cut));
        return false;
    }
    writer.write(input.colour.colour, {"Input", text, input.name});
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
    std::string message = CommandName;
    message.append(": ").append(where).append(": ").append(shownInput(text, cut)).append(": ");
    message.append(reason).append("; colours are ").append(AcceptedForms).append("\n");
    return message;
}

bool convertArguments(const std::vector<std::string>& inputs, ColourWriter& writer, OutputStream& out)
{
    bool allAccepted = true;
    for (std::size_t i = 0; i < inputs.size(); ++i)
        allAccepted = convertOne(trimBlanks(inputs[i]), "argument", static_cast<long>(i + 1), false, writer, out) && allAccepted;
    return allAccepted;
}

bool convertLines(int descriptor, ColourWriter& writer, OutputStream& out)
{
    InputLines lines(descriptor, [&out] { out.flush(); });
    bool allAccepted = true;
    InputLine line;
    while (lines.next(line)) {
        const std::string_view text = trimBlanks(line.text);
        if (text.empty() && !line.cut)
            continue;
        allAccepted = convertOne(text, "line", line.number, line.cut, writer, out) && allAccepted;
    }
    if (lines.error() != 0) {
        out.flush();
        writeError(std::string(CommandName) + ": standard input: " + std::strerror(lines.error()) + "\n");
        return false;
    }
    return allAccepted;
}
