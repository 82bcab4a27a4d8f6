#include "convert/input_conversion.h"

#include "convert/command_line.h"
#include "convert/input_lines.h"

#include <cstdio>
#include <cstring>
#include <unistd.h>
#include <utility>

namespace {

constexpr std::size_t LongestShownInput = 40;

// The length of the well-formed UTF-8 sequence at the start of `text` and its code point;
// length 0 for a byte that starts none.
std::pair<std::size_t, char32_t> utf8Sequence(std::string_view text)
{
    const auto lead = static_cast<unsigned char>(text[0]);
    const std::size_t length = lead < 0x80 ? 1 : lead >= 0xC2 && lead < 0xE0 ? 2 : (lead >> 4) == 0xE ? 3
                             : lead >= 0xF0 && lead < 0xF5                 ? 4
                                                                            : 0;
    if (length == 0 || length > text.size())
        return {0, 0};
    char32_t code = length == 1 ? lead : lead & (0x7Fu >> length);
    for (std::size_t k = 1; k < length; ++k) {
        const auto next = static_cast<unsigned char>(text[k]);
        if ((next & 0xC0) != 0x80)
            return {0, 0};
        code = (code << 6) | (next & 0x3F);
    }
    const char32_t shortest[] = {0, 0, 0x80, 0x800, 0x10000};
    if (code < shortest[length] || (code >= 0xD800 && code < 0xE000) || code > 0x10FFFF)
        return {0, 0};
    return {length, code};
}

// Characters a terminal acts on rather than shows: C0 and C1 controls, DEL, and the marks
// that reorder the text around them (bidirectional embeddings, overrides and isolates).
bool actsOnTerminal(char32_t code)
{
    return code < 0x20 || (code >= 0x7F && code < 0xA0) || code == 0x061C || code == 0x200E || code == 0x200F ||
           (code >= 0x202A && code <= 0x202E) || (code >= 0x2066 && code <= 0x2069);
}

// Printable as it is; a control or reordering character, a byte that is no UTF-8, a quote
// or a backslash escaped, so that a refused input can neither break the message's line nor
// send a terminal sequence nor turn the rest of the line around.
std::string shownInput(std::string_view text, bool cut)
{
    std::string shown = "\"";
    std::size_t i = 0;
    while (i < text.size() && i < LongestShownInput) {
        const auto [length, code] = utf8Sequence(text.substr(i));
        char escaped[12];
        if (length == 0) {
            std::snprintf(escaped, sizeof escaped, "\\x%02X", static_cast<unsigned char>(text[i]));
            shown += escaped;
        } else if (code == '"' || code == '\\') {
            shown += '\\';
            shown += static_cast<char>(code);
        } else if (code < 0x80 && actsOnTerminal(code)) {
            std::snprintf(escaped, sizeof escaped, "\\x%02X", static_cast<unsigned>(code));
            shown += escaped;
        } else if (actsOnTerminal(code)) {
            std::snprintf(escaped, sizeof escaped, "\\u%04X", static_cast<unsigned>(code));
            shown += escaped;
        } else {
            shown.append(text.substr(i, length));
        }
        i += length == 0 ? 1 : length;
    }
    shown += '"';
    if (cut || text.size() > i)
        shown.insert(shown.size() - 1, "...");
    return shown;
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
    const ColourInput input = cut ? ColourInput{0, InputProblem::NotAColour} : parseColourInput(text);
    if (!input.accepted()) {
        out.flush();
        writeError(refusalMessage(std::string(kind) + " " + std::to_string(number), text, input.problem, cut));
        return false;
    }
    writer.write(input.colour, {"Input", text});
    return true;
}

}  // namespace

std::string refusalMessage(std::string_view where, std::string_view text, InputProblem problem, bool cut)
{
    std::string message = CommandName;
    message.append(": ").append(where).append(": ").append(shownInput(text, cut)).append(": ");
    message.append(problemText(problem)).append("; colours are ").append(AcceptedForms).append("\n");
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
