/*
 * Turns the argument vector into a CommandLine, with CLI11 doing the parsing. Option values land
 * in local variables or directly in the options to be returned; once parsing has succeeded, a
 * second step derives from them the output style, the pick position and the colour source.
 * Conflicts between options are declared on the options themselves, except the template's need for
 * names, which is tested last because it depends on the finished output choice. Refusals are
 * returned as usage errors instead of being printed.
 */
#include "convert/command_line.h"

#include "build_settings.h"
#include "cli/parse_or_stop.h"
#include "cli/usage_formatter.h"
#include "colour/colour_input.h"

#include <CLI/CLI.hpp>

#include <charconv>
#include <map>
#include <utility>

namespace {

// The captions of the picker's format options, in lower case and without spaces.
const std::map<std::string, OutputFormat> FormatNames = {
    {"rgb", OutputFormat::Rgb},    {"rgb16bit", OutputFormat::Rgb16bit}, {"16bword", OutputFormat::Word16},
    {"hex", OutputFormat::Hex},    {"hex#", OutputFormat::HexHash},     {"tft_me", OutputFormat::TftMe},
};

// The three forms mirror the excludes() rules in readCommandLine: colours, --palette and --pick
// rule each other out, as do --format and --template. A change to those rules needs one here too.
constexpr const char* Usage =
    "Usage: quorvel-convert [--format NAME | --template TEXT] [--copy] [COLOUR...]\n"
    "       quorvel-convert [--format NAME | --template TEXT] [--copy] --palette\n"
    "       quorvel-convert [--format NAME | --template TEXT] [--copy] --pick [--at X,Y]\n";

constexpr const char* Description =
    "Converts colours into the texts of the QUORVEL colour picker: a readout of every value,\n"
    "one of its clipboard formats, or a template with its wildcards. Colours come from the\n"
    "arguments, or one per line from standard input when there are none.\n";

// Nothing ties this text to the code it describes; the exit statuses, for one, repeat constants in
// convert/main.cpp and must be kept in step by hand.
constexpr const char* Footer =
    "Colours: #RRGGBB, #RGB, RRGGBB, 0xRRGGBB, R,G,B (0-255 each), rgb() and hsl() as CSS\n"
    "writes them, the 148 CSS colour names, or an RGB565 word as 0xW to 0xWWWW or a decimal\n"
    "0-65535 (widened back to 8 bits per channel by repeating its top bits, as the X server\n"
    "and the display libraries do). A name may come first, as designers write it:\n"
    "\"primary #3498DB\", \"brand-blue #1E88E5\", \"primary: #3498DB\", \"--primary: #3498db;\",\n"
    "\"$primary: ...\" or \"@primary: ...\". On standard input comment lines (# ..., // ...)\n"
    "and a CSS rule's own lines are skipped, and a GIMP palette (.gpl) is read as it is.\n"
    "Wildcards: [R] [G] [B] [RG16] [GB16] [16bW] [H-R] [H-G] [H-B] [H-16bW] [H-RG16] [H-GB16]\n"
    "[H-16bS] [H-BGR16] [H-T16bW] [T16bW] [TRG16] [TGB16] [H-TRG16] [H-TGB16] [H-T16bS]\n"
    "[H-TBGR16] (a T drops the low bits, as color565() does); [NAME], the input's name as\n"
    "written (empty without one), [C-NAME], the name as a C identifier (brand-blue gives\n"
    "brand_blue), and with --palette [ROW] and [COL] are replaced first.\n"
    "Exit status: 0 when all went well, 1 when an input was refused or a pick or copy failed\n"
    "or was cancelled, 2 for a usage error, 128 + N when ended by signal N.\n"
    "See quorvel-convert(1) for the readout's lines and examples.";

// "640,512": two whole numbers from 0, blanks around them allowed.
std::optional<ScreenPosition> positionOf(const std::string& text)
{
    // The first comma splits the text, so "1,2,3" leaves "2,3" for y, which is refused because
    // reading stops at the second comma.
    const std::size_t comma = text.find(',');
    if (comma == std::string::npos)
        return std::nullopt;
    const auto number = [](std::string_view digits) -> std::optional<int> {
        digits = trimBlanks(digits);
        int value = 0;
        const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
        // from_chars takes a minus sign, so it is refused here, "-0" included; a plus sign it
        // refuses itself. Comparing end with the end of the text refuses "12px", and error catches
        // a number too large for int, such as 3000000000.
        if (digits.empty() || digits.front() == '-' || error != std::errc() || end != digits.data() + digits.size())
            return std::nullopt;
        return value;
    };
    const std::optional<int> x = number(std::string_view(text).substr(0, comma));
    const std::optional<int> y = number(std::string_view(text).substr(comma + 1));
    if (!x || !y)
        return std::nullopt;
    return ScreenPosition{*x, *y};
}

}  // namespace

CommandLine readCommandLine(int argc, const char* const argv[])
{
    CommandLine result;
    // A reference into result, so what CLI11 stores through it is already in the value returned.
    ConvertOptions& options = result.options;
    CLI::App app(Description, CommandName);
    app.footer(Footer);
    app.formatter(std::make_shared<UsageFormatter>(Usage));
    app.set_version_flag("--version", std::string(CommandName) + " " + QUORVEL_VERSION,
                         "Print the version and exit");

    std::string formatName;
    CLI::Option* format =
        app.add_option("--format", formatName, "One line per colour as the picker copies it: rgb, rgb16bit, 16bword, hex, hex# or tft_me")
            ->option_text("NAME")
            ->check(CLI::IsMember(FormatNames, CLI::ignore_case));
    // CLI11 applies an exclusion in both directions, so it is declared on one of the two options
    // only.
    CLI::Option* templateOption =
        app.add_option("--template", options.output.templateText, "One line per colour: TEXT with its wildcards replaced")
            ->option_text("TEXT")
            ->excludes(format);
    bool listsPalette = false;
    bool picks = false;
    CLI::Option* palette = app.add_flag("--palette", listsPalette, "Convert the picker's 950 swatches, row by row");
    CLI::Option* pick =
        app.add_flag("--pick", picks, "Pick a pixel of the screen with a left click; Escape or a right click cancels")
            ->excludes(palette);
    // Kept as text and parsed twice by positionOf: by the validator, where an empty string means
    // accepted, and again after parsing for its value.
    std::string position;
    app.add_option("--at", position, "With --pick: read the pixel at X,Y (from the screen's top left) without a click")
        ->option_text("X,Y")
        ->needs(pick)
        ->check(CLI::Validator(
            [](std::string& text) { return positionOf(text) ? std::string() : "X,Y takes two whole numbers from 0: 640,512"; },
            "X,Y"));
    app.add_flag("--copy", options.copy, "Also put the output on the clipboard; it stays there after the command");
    CLI::Option* colours = app.add_option("COLOUR", options.inputs, "Colours to convert")
                               ->excludes(palette)
                               ->excludes(pick);

    // The bound variables hold the user's choices only after this call, so nothing above may read
    // them.
    if (auto stopped = parseOrStop<ConvertOptions>(app, argc, argv))
        return *std::move(stopped);

    // An option converts to true when it was given, whatever its value. With neither given, style
    // keeps its default.
    if (*format) {
        options.output.style = OutputStyle::Format;
        // check() leaves the text as typed, so "HEX#" passes the case-blind test but is no key of
        // the map; without lower-casing, at() would throw.
        options.output.format = FormatNames.at(CLI::detail::to_lower(formatName));
    } else if (*templateOption) {
        options.output.style = OutputStyle::Template;
    }
    // Without --at the text is empty and has no comma, which leaves the position unset.
    options.at = positionOf(position);
    // At most one of the three conditions can hold, as the options exclude each other; standard
    // input is what remains when none does.
    options.source = listsPalette ? ColourSource::Palette
                   : picks        ? ColourSource::Pick
                   : *colours     ? ColourSource::Arguments
                                  : ColourSource::StandardInput;
    // Swatches and pixels have no name, and an empty identifier would make no C.
    if ((listsPalette || picks) && templateNeedsIdentifiers(options.output))
        return {CommandLine::Outcome::UsageError, {},
                std::string("--template: [C-NAME] needs a name for each colour, and ") +
                    (listsPalette ? "--palette has none; [ROW] and [COL] name its swatches" : "--pick has none")};
    return result;
}
