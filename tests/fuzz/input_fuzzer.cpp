// libFuzzer target: the command's reading of its inputs against the plain reference reading,
// and its command line. Any difference, crash or undefined behaviour stops the run.
//
// Input layout, so that seeds can be written by hand:
//   byte 0 % 3 = 0: the rest is one colour input (an argument, or a line's text)
//   byte 0 % 3 = 1: the rest is standard input, split into lines and each line read
//   byte 0 % 3 = 2: the rest is a command line, its arguments separated by NUL bytes
#include "colour/readout.h"
#include "colour/colour_input.h"
#include "convert/command_line.h"
#include "convert/input_lines.h"
#include "reference_inputs.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <sys/mman.h>
#include <unistd.h>
#include <vector>

namespace {

std::string shown(const std::string& text)
{
    std::string out;
    for (char c : text.substr(0, 80)) {
        char escaped[5];
        std::snprintf(escaped, sizeof escaped, c >= 0x20 && c < 0x7F ? "%c" : "\\x%02X", static_cast<unsigned char>(c));
        out += escaped;
    }
    return out;
}

[[noreturn]] void differs(const std::string& what, const std::string& input, const std::string& detail)
{
    std::fprintf(stderr, "%s differs for \"%s\": %s\n", what.c_str(), shown(input).c_str(), detail.c_str());
    std::abort();
}

// hsl() goes through floating point by two different formulas, which may land on either
// side of a half: there a channel may differ by one step.
bool sameColour(const std::string& text, Color24 program, Color24 plain)
{
    if (program == plain)
        return true;
    const std::string trimmed = text.substr(std::min(text.find_first_not_of(" \t"), text.size()));
    if (trimmed.size() < 3 || std::tolower(static_cast<unsigned char>(trimmed[0])) != 'h' ||
        std::tolower(static_cast<unsigned char>(trimmed[1])) != 's' || std::tolower(static_cast<unsigned char>(trimmed[2])) != 'l')
        return false;
    const auto near = [](int a, int b) { return a - b <= 1 && b - a <= 1; };
    return near(redOf(program), redOf(plain)) && near(greenOf(program), greenOf(plain)) &&
           near(blueOf(program), blueOf(plain));
}

void checkColour(const std::string& text)
{
    const ColourInput program = parseColourInput(text);
    const std::optional<Color24> plain = reference::parseColourInput(text);
    if (program.accepted() != plain.has_value() || (plain && !sameColour(text, program.colour, *plain)))
        differs("parseColourInput", text,
                std::string(program.accepted() ? "accepted" : "refused") + " by the program, " +
                    (plain ? "accepted" : "refused") + " by the reference");
    if (!program.accepted())
        return;
    // What is read back from the colour's own RRGGBB and from its RGB565 word.
    const ColorReadout readout = computeReadout(program.colour);
    char hex[16];
    std::snprintf(hex, sizeof hex, "#%s", readout.hex6.c_str());
    if (parseColourInput(hex).colour != program.colour)
        differs("the colour's own #RRGGBB", text, hex);
    std::snprintf(hex, sizeof hex, "0x%04X", static_cast<unsigned>(readout.word16));
    if (computeReadout(parseColourInput(hex).colour).word16 != readout.word16)
        differs("the colour's own RGB565 word", text, hex);
}

void checkLines(const std::string& input)
{
    const int file = memfd_create("input", 0);
    if (file < 0 || write(file, input.data(), input.size()) != static_cast<ssize_t>(input.size()) ||
        lseek(file, 0, SEEK_SET) != 0)
        std::abort();
    InputLines lines(file, nullptr);
    const std::vector<std::string> expected = reference::splitLines(input);
    std::size_t count = 0;
    for (InputLine line; lines.next(line); ++count) {
        if (count >= expected.size() || line.number != static_cast<long>(count + 1))
            differs("the line count", input, "more lines than the reference");
        // A line that ran across blocks is kept without its leading blanks, and a long one cut.
        const std::string& plain = expected[count];
        const std::size_t content = plain.find_first_not_of(" \t\r");
        const std::string trimmed = content == std::string::npos ? std::string() : plain.substr(content);
        if (!line.cut && std::string(line.text) != plain && std::string(line.text) != trimmed)
            differs("line " + std::to_string(count + 1), input, shown(std::string(line.text)));
        checkColour(std::string(line.text));
    }
    close(file);
    if (count != expected.size())
        differs("the line count", input, std::to_string(count) + " lines, the reference " + std::to_string(expected.size()));
}

void checkCommandLine(const std::string& input)
{
    std::vector<std::string> arguments = {"quorvel-convert"};
    std::string argument;
    for (char c : input) {
        if (c == '\0') {
            arguments.push_back(argument);
            argument.clear();
        } else {
            argument += c;
        }
    }
    arguments.push_back(argument);
    std::vector<const char*> argv;
    for (const std::string& each : arguments)
        argv.push_back(each.c_str());
    const CommandLine commandLine = readCommandLine(static_cast<int>(argv.size()), argv.data());
    const bool ranWithInputs = commandLine.outcome == CommandLine::Outcome::Run &&
                               commandLine.options.source == ColourSource::Arguments;
    if (ranWithInputs && commandLine.options.inputs.empty())
        differs("the command line", input, "colours from arguments, but none");
    if (commandLine.outcome == CommandLine::Outcome::UsageError && commandLine.text.empty())
        differs("the command line", input, "a usage error without a message");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    const std::string rest(reinterpret_cast<const char*>(data) + 1, size - 1);
    switch (data[0] % 3) {
    case 0: checkColour(rest); break;
    case 1: checkLines(rest); break;
    case 2: checkCommandLine(rest); break;
    }
    return 0;
}
