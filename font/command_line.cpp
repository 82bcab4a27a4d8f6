/*
 * Reads the arguments of quorvel-font into FontOptions, or gives an outcome with a message
 * instead. readFontCommandLine declares the options to CLI11, leaves the parse and its early ends
 * to parseOrStop, and then checks what depends on several options or on other code: bit depths,
 * byte codes, characters, the C name. The rows of fontForms feed the help texts, the accepted
 * format names and the depth check alike. Order matters after the parse: the form settles the
 * default bits, and both must be known before the options tied to them are judged. Last, the
 * settings are written back as text.
 */
#include "font/command_line.h"

#include "build_settings.h"
#include "cli/parse_or_stop.h"
#include "cli/usage_formatter.h"
#include "picture/forms/form_writer.h"

#include <CLI/CLI.hpp>

#include <map>
#include <utility>

namespace {

constexpr const char* Usage = "Usage: quorvel-font --format FORM --size PX [--range RANGES] [--chars TEXT] [--text FILE]\n"
                              "                    [-o FILE] FONT...\n";

constexpr const char* Description =
    "Converts TrueType, OpenType and bitmap fonts (BDF, PCF) into the font formats display\n"
    "libraries draw text with. Several fonts are merged: the first that has a character gives it.\n";

// Has to stay readable by addRanges, as readFontCommandLine ignores the message for it. The footer
// prints it too, with the words \"printable ASCII\" fixed beside it.
constexpr const char* DefaultRange = "0x20-0x7E";

std::string formList()
{
    std::string list;
    for (const FontFormRow& row : fontForms()) {
        list += list.empty() ? "" : ", ";
        list += row.name;
    }
    return list;
}

std::string bitDepthsHelp()
{
    std::string text = "Bits a pixel:";
    for (const FontFormRow& row : fontForms()) {
        text.append(" ").append(row.name).append(" ").append(bitDepthList(row));
        // bitDepths is a mask with a bit for each depth, so it equals the shifted 1 when the
        // default is the only one: mask 0x2 with default 1 adds nothing, mask 0x6 adds \"(default
        // 1)\".
        if (row.bitDepths != (1u << row.defaultBits))
            text.append(" (default ").append(std::to_string(row.defaultBits)).append(")");
        text += ";";
    }
    // Takes off the last row's semicolon; with no rows it would take the colon instead.
    text.pop_back();
    return text;
}

std::string footer()
{
    std::string text = "Formats, and the call that loads each (NAME is the font's C name):\n";
    for (const FontFormRow& row : fontForms())
        text += "  " + std::string(row.name) + ": " + std::string(row.library) + ", " + std::string(row.loadCall) + "\n";
    return text + "Without --range, --chars or --text the characters are " + DefaultRange + " (printable ASCII).\n"
                  "Exit status: 0 when the font was written (characters no font has are reported), 1 when a font\n"
                  "was refused or the output could not be written, 2 for a usage error.\n"
                  "See quorvel-font(1) for each format and how its library draws it.";
}

std::string fileNameOf(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

FontCommandLine readFontCommandLine(int argc, const char* const argv[])
{
    FontCommandLine result;
    // Refers into result, so what CLI11 stores during the parse is already in the value returned.
    FontOptions& options = result.options;
    CLI::App app(Description, FontCommandName);
    app.footer(footer());
    app.formatter(std::make_shared<UsageFormatter>(Usage));
    app.set_version_flag("--version", std::string(FontCommandName) + " " + QUORVEL_VERSION, "Print the version and exit");

    std::map<std::string, FontForm> formNames;
    for (const FontFormRow& row : fontForms())
        formNames.emplace(row.name, row.form);
    std::string formName;
    std::vector<std::string> ranges;
    std::vector<std::string> characters;
    bool noHinting = false;
    // 0 stands for no --bpp; the form's own default takes its place once the form is known.
    int bits = 0;
    app.add_option("--format", formName, formList())->option_text("FORM")->required()->check(CLI::IsMember(formNames, CLI::ignore_case));
    app.add_option("--size", options.render.pixels, "Line height in pixels, ascender to descender (with --em: the em)")
        ->option_text("PX")
        ->required()
        ->check(CLI::Range(1, MostPixels));
    app.add_option("--bpp", bits, bitDepthsHelp())->option_text("N");
    app.add_flag("--compress", options.compressed, "LVGL's run-length coding of the bitmaps (lvgl8, lvgl9, lvgl9-bin at 2 or 4 bits)");
    app.add_flag("--kerning", options.kerning, "lvgl8, lvgl9, lvgl9-bin: the font's kerning pairs (its kern table), as LVGL applies them");
    std::string byteCodesFrom;
    app.add_option("--byte-codes-from", byteCodesFrom, "adafruit: draw characters past U+00FF by the bytes from CODE up (0x80, say)")
        ->option_text("CODE");
    app.add_flag("--solid", options.solidCells,
                 "u8g2: every glyph's box its whole cell (the common height by the advance), so that text drawn "
                 "after u8g2_SetFontMode(&u8g2, 0) clears its line; without it, tight boxes for transparent text");
    app.add_flag("--em", options.render.emSize, "--size is the em, as type sizes and lv_font_conv's --size are");
    app.add_flag("--no-hinting", noHinting, "Outlines as drawn, not fitted to the pixel grid");
    app.add_option("--range", ranges, "Code points: 0x20-0x7E, U+00A0-U+00FF, 65, several joined by commas")->option_text("RANGES");
    app.add_option("--chars", characters, "These characters, as typed")->option_text("TEXT");
    app.add_option("--text", options.textFile, "Every character of this UTF-8 file (line ends left out)")->option_text("FILE");
    app.add_option("-o,--output", options.output, "Write to FILE (default: standard output)")->option_text("FILE");
    app.add_option("--preview", options.preview, "Also write FILE.png: the sample (or --text) as the panel draws it, and every glyph")
        ->option_text("FILE.png");
    app.add_option("--name", options.name, "The C name of the font (default: the output's file name, or the first font's)")
        ->option_text("NAME");
    app.add_option("FONT", options.fonts, "Fonts, the first giving each character it has")->required();

    // Returns before the checks below when the parse has already settled the outcome, as --version
    // does, so they run only on a complete set of arguments.
    if (auto stopped = parseOrStop<FontOptions>(app, argc, argv))
        return *std::move(stopped);

    // Leaves the options empty, so that a caller cannot go on with half-checked ones.
    const auto usageError = [](std::string text) { return FontCommandLine{FontCommandLine::Outcome::UsageError, {}, std::move(text)}; };
    // The check on --format accepts the names in any case, but at() needs the exact key and throws
    // without it; this relies on the table's names being in lower case.
    formName = CLI::detail::to_lower(formName);
    options.form = formNames.at(formName);
    options.render.hinting = !noHinting;
    const FontFormRow& row = fontFormRow(options.form);
    options.bits = bits == 0 ? row.defaultBits : bits;
    if (!takesBits(row, options.bits))
        return usageError("--bpp: " + formName + " takes " + bitDepthList(row) + " bits a pixel, not " + std::to_string(bits));
    // Follows the settled depth, so a form whose default is 1 bit counts as monochrome without
    // --bpp too.
    options.render.monochrome = options.bits == 1;
    if (!byteCodesFrom.empty()) {
        CharacterSet code;
        const std::vector<char32_t> codes = code.addRanges(byteCodesFrom).empty() ? code.codePoints() : std::vector<char32_t>{};
        // CharacterSet does the reading, so 0x80, U+0080 and 128 all mean the same byte.
        // Unreadable text gives no code and a range such as 0x80-0x90 gives 17, so both fail the
        // size test. 0 is refused because placeGlyphs takes it as \"not given\".
        if (codes.size() != 1 || codes.front() == 0 || codes.front() > 0xFF)
            return usageError("--byte-codes-from: '" + byteCodesFrom + "' is not one byte code from 1 to 0xFF");
        if (options.form != FontForm::Adafruit)
            return usageError("--byte-codes-from: only adafruit draws characters by one byte; " + formName + " takes their codes");
        options.byteCodesFrom = codes.front();
    }
    if (options.solidCells && options.form != FontForm::U8g2)
        return usageError("--solid: only u8g2 fonts choose their boxes for solid text; " + formName + " does not");
    const bool lvgl = options.form == FontForm::Lvgl8 || options.form == FontForm::Lvgl9 || options.form == FontForm::Lvgl9Bin;
    if (options.kerning && !lvgl)
        return usageError("--kerning: only LVGL's fonts keep kerning; " + formName + " does not");
    if (options.compressed && !lvgl)
        return usageError("--compress: only LVGL's fonts are compressed; " + formName + " is not");
    // lv_font_fmt_txt.c decompresses 2, 3 and 4 bits a pixel only.
    if (options.compressed && options.bits != 2 && options.bits != 4)
        return usageError("--compress: LVGL decompresses 2 or 4 bits a pixel, not " + std::to_string(options.bits));
    // Ranges and characters add up in one set, so a character asked for twice is held once.
    for (const std::string& text : ranges)
        if (std::string problem = options.characters.addRanges(text); !problem.empty())
            return usageError("--range: " + problem);
    for (const std::string& text : characters)
        if (std::string problem = options.characters.addCharacters(text); !problem.empty())
            return usageError("--chars: " + problem);
    // Only whether --text was given counts here, as the file is not read in this function: with
    // --text alone the set stays empty and the default range is not added.
    if (ranges.empty() && characters.empty() && options.textFile.empty())
        options.characters.addRanges(DefaultRange);
    if (std::string problem = options.characters.sizeProblem(); !problem.empty())
        return usageError("--range: " + problem);
    // A name given by the user is refused when it is no C name, not altered; only a name taken
    // from a file goes through identifierFromFileName.
    if (!options.name.empty()) {
        if (std::string problem = cNameProblem(options.name); !problem.empty())
            return usageError("--name: " + problem);
    } else {
        // FONT is a required argument, so there is a first font to fall back on when no output
        // file is named.
        options.name = identifierFromFileName(options.output.empty() ? options.fonts.front() : options.output);
    }

    // Records the settings as they were settled, not as typed: the form in lower case, the default
    // depth spelled out, the options in a fixed order. The fonts, --output, --preview and --name
    // are left out.
    std::string& shown = options.optionsText;
    shown = "--format " + formName + " --bpp " + std::to_string(options.bits) + " --size " + std::to_string(options.render.pixels);
    shown += options.compressed ? " --compress" : "";
    shown += options.kerning ? " --kerning" : "";
    shown += options.solidCells ? " --solid" : "";
    shown += byteCodesFrom.empty() ? "" : " --byte-codes-from " + byteCodesFrom;
    shown += options.render.emSize ? " --em" : "";
    shown += noHinting ? " --no-hinting" : "";
    for (const std::string& text : ranges)
        shown += " --range " + text;
    for (const std::string& text : characters)
        shown += " --chars " + text;
    // The folder is dropped, so the text does not change with the place the file is read from.
    shown += options.textFile.empty() ? "" : " --text " + fileNameOf(options.textFile);
    return result;
}
