// quorvel-convert: colours from arguments, standard input, the palette or the screen, in the
// picker's texts. The story: read the command line, convert from the chosen source, write,
// copy if asked, and end with a status that says whether every input went through.
#include "convert/clipboard_copy.h"
#include "convert/colour_pick.h"
#include "convert/command_line.h"
#include "convert/input_conversion.h"
#include "convert/palette_listing.h"
#include "convert/signal_watch.h"
#include "convert/template_check.h"
#include "text/terminal_text.h"

#include <csignal>
#include <cstring>
#include <optional>
#include <string>
#include <unistd.h>

namespace {

constexpr int ExitSuccess = 0;
constexpr int ExitFailure = 1;   // an input refused, a pick cancelled or impossible, output lost
constexpr int ExitUsage = 2;
constexpr int ExitBySignal = 128;

void writeAll(int descriptor, std::string_view text)
{
    while (!text.empty()) {
        const ssize_t count = write(descriptor, text.data(), text.size());
        if (count < 0)
            return;
        text.remove_prefix(static_cast<std::size_t>(count));
    }
}

void complain(std::string_view problem)
{
    writeAll(STDERR_FILENO, std::string(CommandName) + ": " + std::string(problem) + "\n");
}

int showCommandLineOutcome(const CommandLine& commandLine)
{
    if (commandLine.outcome == CommandLine::Outcome::UsageError) {
        complain(escapedForTerminal(commandLine.text).text);   // it may quote what was typed
        complain("see '" + std::string(CommandName) + " --help'");
        return ExitUsage;
    }
    writeAll(STDOUT_FILENO, commandLine.text);
    return ExitSuccess;
}

int pickAndWrite(ColourWriter& writer, const SignalWatch& signals, const std::optional<ScreenPosition>& at)
{
    if (!at && isatty(STDERR_FILENO))
        complain("click a pixel to pick its colour; Escape or a right click cancels");
    const PickResult pick = at ? readColourAt(at->x, at->y) : pickColour(signals);
    switch (pick.outcome) {
    case PickResult::Outcome::Picked:
        writer.write(pick.colour, {"Screen", pick.detail});
        return ExitSuccess;
    case PickResult::Outcome::Cancelled:
        complain("the pick was cancelled");
        return ExitFailure;
    case PickResult::Outcome::Failed:
        complain("cannot pick: " + pick.detail);
        return ExitFailure;
    case PickResult::Outcome::Interrupted:
        break;
    }
    return ExitBySignal + signals.received();
}

int convertFromSource(const ConvertOptions& options, ColourWriter& writer, OutputStream& out, SignalWatch& signals)
{
    switch (options.source) {
    case ColourSource::Arguments:
        return convertArguments(options.inputs, writer, out) ? ExitSuccess : ExitFailure;
    case ColourSource::StandardInput:
        return convertLines(STDIN_FILENO, writer, out) ? ExitSuccess : ExitFailure;
    case ColourSource::Palette:
        listPalette(writer, options.output);
        return ExitSuccess;
    case ColourSource::Pick:
        signals.start();
        return pickAndWrite(writer, signals, options.at);
    }
    return ExitFailure;
}

// What was written, without its last line end: one colour copies as the picker copies it.
std::string clipboardText(std::string written)
{
    if (written.ends_with('\n'))
        written.pop_back();
    return written;
}

}  // namespace

int main(int argc, char* argv[])
{
    const CommandLine commandLine = readCommandLine(argc, argv);
    if (commandLine.outcome != CommandLine::Outcome::Run)
        return showCommandLineOutcome(commandLine);
    const ConvertOptions& options = commandLine.options;
    // A reader that stops early (`| head -1`) ends the output, not the copy: a write then
    // fails with EPIPE and is reported as a failed output.
    std::signal(SIGPIPE, SIG_IGN);

    if (options.output.style == OutputStyle::Template)
        if (const auto nearMiss = findNearMissWildcard(options.output.templateText, options.source == ColourSource::Palette))
            complain("warning: the template's " + nearMiss->written + " is no wildcard and stays as it is written; " +
                     "wildcards are matched exactly, as " + std::string(nearMiss->meant));

    OutputStream out(STDOUT_FILENO);
    if (options.copy)
        out.keepCopy();
    ColourWriter writer(options.output, out);
    SignalWatch signals;
    int status = convertFromSource(options, writer, out, signals);
    if (signals.received() != 0)
        return ExitBySignal + signals.received();   // the pick was interrupted: nothing to copy

    out.flush();
    if (out.error() != 0) {
        complain(std::string("standard output: ") + std::strerror(out.error()));
        status = ExitFailure;
    }
    if (options.copy && writer.written() > 0) {
        signals.start();
        if (const std::string problem = copyToClipboard(clipboardText(out.takeCopy())); !problem.empty()) {
            complain("cannot copy: " + problem);
            status = ExitFailure;
        }
    }
    return signals.received() != 0 ? ExitBySignal + signals.received() : status;
}
