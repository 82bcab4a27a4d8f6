// The command line as CLI11 reads it for the command: where the colours come from, which
// output, --copy, and what counts as a usage error (exit status 2) rather than a refused colour.
#include "convert/command_line.h"

#include "build_settings.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Builds an argv from a list of words, has readCommandLine parse it, and checks the outcome first,
// then what belongs to it: the options of a run, or the text of an error, the help or the version.
// read() puts the program name in front, as a real argv has it, and takes the c_str() pointers
// only after that insertion, since moving the strings could leave earlier pointers stale. The
// argument strings die when read() returns, before the tests look at the result, so a CommandLine
// must not point into them.
CommandLine read(std::vector<std::string> arguments)
{
    arguments.insert(arguments.begin(), "quorvel-convert");
    std::vector<const char*> argv;
    for (const std::string& argument : arguments)
        argv.push_back(argument.c_str());
    return readCommandLine(static_cast<int>(argv.size()), argv.data());
}

// The brackets keep word borders visible in a failure trace: {"--template", ""} becomes
// [--template][], where plain joining would hide the empty word.
std::string joined(const std::vector<std::string>& words)
{
    std::string text;
    for (const std::string& word : words)
        text += "[" + word + "]";
    return text;
}

TEST(CommandLineTest, SourcesOutputsAndCopy)
{
    struct Case {
        std::vector<std::string> arguments;
        ColourSource source;
        std::vector<std::string> inputs;
        OutputStyle style;
        OutputFormat format;
        std::string templateText;
        bool copy;
    };
    // "-1" has to come through as a colour, not as an unknown option, and "--" makes even
    // "--palette" an input. Format names match in any case ("HEX#", "Tft_Me"). An empty --template
    // still selects the Template style, so the style, not the text, tells an empty template from
    // none. The "=" form carries a value that begins with a dash.
    const Case cases[] = {
        {{}, ColourSource::StandardInput, {}, OutputStyle::Readout, OutputFormat::Rgb, "", false},
        {{"#3498DB", "0xF800"}, ColourSource::Arguments, {"#3498DB", "0xF800"}, OutputStyle::Readout,
         OutputFormat::Rgb, "", false},
        {{"-1", "1,2"}, ColourSource::Arguments, {"-1", "1,2"}, OutputStyle::Readout, OutputFormat::Rgb, "", false},
        {{"--", "--palette"}, ColourSource::Arguments, {"--palette"}, OutputStyle::Readout, OutputFormat::Rgb, "", false},
        {{"--format", "rgb16bit", "1"}, ColourSource::Arguments, {"1"}, OutputStyle::Format, OutputFormat::Rgb16bit, "",
         false},
        {{"--format=16bword"}, ColourSource::StandardInput, {}, OutputStyle::Format, OutputFormat::Word16, "", false},
        {{"--format", "HEX#", "--copy", "--pick"}, ColourSource::Pick, {}, OutputStyle::Format,
         OutputFormat::HexHash, "", true},
        {{"--format", "Tft_Me", "--palette"}, ColourSource::Palette, {}, OutputStyle::Format, OutputFormat::TftMe, "",
         false},
        {{"--format", "hex"}, ColourSource::StandardInput, {}, OutputStyle::Format, OutputFormat::Hex, "", false},
        {{"--format", "rgb"}, ColourSource::StandardInput, {}, OutputStyle::Format, OutputFormat::Rgb, "", false},
        {{"--palette", "--template", "#define SWATCH_[ROW]_[COL] 0x[H-16bW]"}, ColourSource::Palette, {},
         OutputStyle::Template, OutputFormat::Rgb, "#define SWATCH_[ROW]_[COL] 0x[H-16bW]", false},
        {{"--template", ""}, ColourSource::StandardInput, {}, OutputStyle::Template, OutputFormat::Rgb, "", false},
        {{"--template=-[R]", "--copy"}, ColourSource::StandardInput, {}, OutputStyle::Template, OutputFormat::Rgb,
         "-[R]", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(joined(c.arguments));
        const CommandLine commandLine = read(c.arguments);
        // The options mean something only for a run, so another outcome ends the test here and
        // prints the parser's own text.
        ASSERT_EQ(commandLine.outcome, CommandLine::Outcome::Run) << commandLine.text;
        const ConvertOptions& options = commandLine.options;
        EXPECT_EQ(options.source, c.source);
        EXPECT_EQ(options.inputs, c.inputs);
        EXPECT_EQ(options.output.style, c.style);
        // The format counts only in the Format style; the Rgb in the other rows just fills the
        // field. The template text is compared for every row, so it has to stay empty when no
        // template was given.
        if (c.style == OutputStyle::Format) {
            EXPECT_EQ(options.output.format, c.format);
        }
        EXPECT_EQ(options.output.templateText, c.templateText);
        EXPECT_EQ(options.copy, c.copy);
    }
}

TEST(CommandLineTest, PickAtAPosition)
{
    // The position is a single argument, and a blank after its comma is accepted.
    const CommandLine atPosition = read({"--pick", "--at", "640, 512", "--format", "hex"});
    ASSERT_EQ(atPosition.outcome, CommandLine::Outcome::Run) << atPosition.text;
    EXPECT_EQ(atPosition.options.source, ColourSource::Pick);
    ASSERT_TRUE(atPosition.options.at.has_value());
    EXPECT_EQ(atPosition.options.at->x, 640);
    EXPECT_EQ(atPosition.options.at->y, 512);
    // Without --at the optional stays empty, which keeps "no position" apart from the position
    // 0,0.
    EXPECT_FALSE(read({"--pick"}).options.at.has_value());
}

TEST(CommandLineTest, UsageErrorsSayWhatIsWrong)
{
    struct Case {
        std::vector<std::string> arguments;
        const char* mentioned;
    };
    // "rgb16" is refused although "rgb16bit" exists, so a name has to match whole. "-1,2" must
    // reach the check of the position and get its message, not be reported as an unknown option;
    // 99999999999 is too large for a 32-bit int and gets the same message.
    const Case cases[] = {
        {{"--format", "rgb16"}, "rgb16"},
        {{"--format", "Your String"}, "Your String"},
        {{"--format"}, "--format"},
        {{"--template"}, "--template"},
        {{"--format", "hex", "--template", "[R]"}, "--template"},
        {{"--palette", "#FFFFFF"}, "--palette"},
        {{"--pick", "#FFFFFF"}, "--pick"},
        {{"--pick", "--palette"}, "--pick"},
        {{"--colour", "1"}, "--colour"},
        {{"-x"}, "-x"},
        {{"--at", "1,2"}, "--pick"},
        {{"--pick", "--at", "1"}, "X,Y takes two whole numbers"},
        {{"--pick", "--at", "-1,2"}, "X,Y takes two whole numbers"},
        {{"--pick", "--at", "1,2,3"}, "X,Y takes two whole numbers"},
        {{"--pick", "--at", "99999999999,0"}, "X,Y takes two whole numbers"},
        // Swatches and pixels have no name to give [C-NAME].
        {{"--palette", "--template", "#define [C-NAME] 0x[H-16bW]"}, "--palette has none"},
        {{"--pick", "--template", "[C-NAME]"}, "--pick has none"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(joined(c.arguments));
        const CommandLine commandLine = read(c.arguments);
        EXPECT_EQ(commandLine.outcome, CommandLine::Outcome::UsageError);
        // Only a part of the message is fixed, the option or value at fault, so the rest of the
        // wording can change without breaking the row.
        EXPECT_NE(commandLine.text.find(c.mentioned), std::string::npos) << commandLine.text;
    }
}

TEST(CommandLineTest, HelpAndVersion)
{
    const CommandLine help = read({"--help"});
    EXPECT_EQ(help.outcome, CommandLine::Outcome::ShowHelp);
    for (const char* part : {"--format NAME", "--template TEXT", "--palette", "--pick", "--copy", "--version",
                             "hex#", "tft_me", "[H-T16bW]", "[H-TBGR16]", "[ROW]", "Exit status"})
        EXPECT_NE(help.text.find(part), std::string::npos) << part;
    EXPECT_EQ(read({"-h"}).outcome, CommandLine::Outcome::ShowHelp);
    // Help wins even when a valid colour stands before it.
    EXPECT_EQ(read({"#FFFFFF", "--help"}).outcome, CommandLine::Outcome::ShowHelp);

    const CommandLine version = read({"--version"});
    EXPECT_EQ(version.outcome, CommandLine::Outcome::ShowVersion);
    // QUORVEL_VERSION has to be a string literal, because the compiler joins it to its neighbours.
    // The whole text is compared, its final newline included.
    EXPECT_EQ(version.text, "quorvel-convert " QUORVEL_VERSION "\n");
}

}  // namespace
