/*
 * Turns the arguments of quorvel-image into checked options with one job for each picture, or into
 * a text to print and the reason for stopping. CLI11 checks single values and some pairs of flags;
 * the remaining rules are tested by hand after it. Their order matters: names become enum values
 * first, a preset then fills in or contradicts them, and only after that come the checks that
 * depend on the final form. Planning the outputs is the last check. Helpers that can refuse
 * something return the problem as text, empty when there is none, and the first problem found ends
 * the reading as a usage error.
 */
#include "picture/command_line.h"

#include "build_settings.h"
#include "cli/parse_or_stop.h"
#include "cli/usage_formatter.h"
#include "colour/colour_input.h"
#include "picture/forms/form_text.h"
#include "picture/forms/form_traits.h"
#include "picture/forms/presets.h"
#include "picture/output/raw_dump.h"
#include "picture/picture_pool.h"
#include "picture/pixels/panel_palettes.h"
#include "picture/pixels/pixel_format_text.h"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <map>
#include <optional>
#include <set>
#include <utility>
#include <sys/stat.h>

namespace {

// The keys serve both the --format check and the later lookup, which lowers the typed text first.
// A form's name must therefore be lower case in the table, or at() would throw for it.
std::map<std::string, OutputForm> formNames()
{
    std::map<std::string, OutputForm> names;
    for (const FormTraits& traits : formTraits())
        names.emplace(traits.name, traits.form);
    return names;
}

// Two names share Diffusion, so the enum alone cannot tell them apart; readImageCommandLine() sets
// the atkinson flag from the name. Keys are lower case for the same lookup as the forms.
const std::map<std::string, Dithering> DitheringNames = {
    {"none", Dithering::None}, {"ordered", Dithering::Ordered}, {"diffusion", Dithering::Diffusion},
    {"atkinson", Dithering::Diffusion}};   // diffusion with Atkinson's weights: PixelChoices::atkinson

constexpr const char* Usage = "Usage: quorvel-image [OPTIONS] PICTURE...\n"
                              "       quorvel-image --raw-in WxH [--swap] [--bgr] [-o FILE.png|DIR/] RAW...\n"
                              "       quorvel-image --raw-in WxH --contact-sheet FILE.png RAW\n";

constexpr const char* Description =
    "Converts pictures (PNG, JPEG, GIF, WebP) into the RGB565 data a TFT or OLED display\n"
    "takes, with the same words as the QUORVEL colour picker: rounded to the nearest level,\n"
    "or truncated as the display libraries' color565() does.\n";

// The files' names in a folder, each extension once in the forms' order: "NAME.h, ... or NAME.bin".
std::string outputNamesText()
{
    std::vector<std::string> names;
    // A linear search instead of a set, which would sort the names and lose the table's order.
    // Forms that share an extension add it once.
    for (const FormTraits& traits : formTraits())
        if (const std::string name = "NAME" + std::string(traits.extension); std::find(names.begin(), names.end(), name) == names.end())
            names.push_back(name);
    return listInWords(names);
}

// The panels' palettes by name, as --palette takes them: "mono, grey4, ... or spectra6".
std::string panelPaletteNamesText()
{
    std::vector<std::string> names;
    for (const PanelPalette& palette : panelPalettes())
        names.emplace_back(palette.name);
    return listInWords(names);
}

std::string footer()
{
    // Built at run time, so that the forms, extensions and presets named here follow their tables
    // and a new entry appears in the help by itself.
    return "Colours for --background and --key in any form quorvel-convert reads: #RRGGBB, #RGB,\n"
           "R,G,B, rgb(), hsl(), a CSS colour name, or an RGB565 word as 0xWWWW or 0-65535.\n"
           "One picture goes to standard output without -o. Several go into one file with -o FILE\n"
           "(" + severalInOneFileText() + ": each picture's arrays, then a table of them by name), or\n"
           "with -o DIR/ each into its own, named after its picture (" + outputNamesText() + ")\n"
           "in the folder, made if missing.\n"
           "Exit status: 0 when every picture was converted, 1 when any was refused or could not be\n"
           "written, 2 for a usage error.\n"
           "Presets for --for (--for list tells the call each one serves):\n" + presetNamesText(90) + "\n"
           "See quorvel-image(1) for the forms and which one each display library takes.";
}

bool isFolder(const std::string& path)
{
    struct stat status {};
    // A trailing slash is enough, even for a folder that does not exist yet. Without one the path
    // must already be a directory, or a link to one, as stat() follows links; a path that cannot
    // be examined counts as a file.
    return path.ends_with('/') || (stat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode));
}

// Writes to `colour` only when the text was accepted; on a problem it stays as it was and the
// message begins with the option's name.
std::string readColour(const std::string& option, const std::string& text, Color24& colour)
{
    const ColourInput input = parseColourInput(text);
    if (!input.accepted())
        return option + ": '" + text + "' " + std::string(problemText(input.problem));
    colour = input.colour;
    return "";
}

// The outputs: one to standard output or a file, or each into a folder under its name.
std::string planJobs(ImageOptions& options, const std::vector<std::string>& pictures, const std::string& output,
                     const std::string& name)
{
    const bool intoFolder = !output.empty() && isFolder(output);
    // The slash is added when missing, since file names are appended directly: "out" and "out/"
    // both give "out/".
    if (intoFolder)
        options.outputFolder = output + (output.ends_with('/') ? "" : "/");
    if (pictures.size() > 1 && output.empty())
        return "several pictures need -o FILE for one output holding them all, or -o DIR/ for one each";
    // What follows concerns several pictures in one file. A form has to allow that, and raw input
    // cannot, as each dump becomes a PNG of its own.
    if (pictures.size() > 1 && !intoFolder) {
        if (options.rawIn.width != 0)
            return "--raw-in writes one PNG a picture: several need -o DIR/";
        if (std::string problem = severalPicturesProblem(options.choices.form); !problem.empty())
            return "several pictures in one file: " + problem + "; use -o DIR/ for one file each";
        // Set only for the shared file, where the pictures' arrays are followed by a table that
        // needs a C name too. The loop below compares each array's name with it.
        options.tableName = identifierFromFileName(output) + "_images";
    }
    if (pictures.size() > 1 && !name.empty())
        return "--name names one output, and there are " + std::to_string(pictures.size());
    std::map<std::string, std::string> pictureOfName;
    for (const std::string& picture : pictures) {
        // Without a folder the job's output is the -o text itself, and empty means standard
        // output. A given --name replaces the derived one, which is possible only with a single
        // picture.
        PictureJob job{picture, output, name.empty() ? identifierFromFileName(picture) : name};
        // The table and the arrays are defined in the same file, so equal names would define one
        // identifier twice.
        if (job.name == options.tableName)
            return "the picture " + picture + " is named '" + job.name + "', as the table of " + output +
                   " is: rename the picture or the output";
        // emplace() keeps the first entry, so the message can name both pictures. a/icon.png and
        // b/icon.png meet here, and so does one picture given twice. The C names are compared, not
        // the paths, and this holds for a folder as well as for a shared file.
        if (const auto [place, added] = pictureOfName.emplace(job.name, picture); !added)
            return "two outputs named '" + job.name + "' (" + place->second + " and " + picture +
                   "): convert one of them in a run of its own with -o FILE and --name, or rename a picture";
        // Raw input is turned into PNGs whatever the form, so its extension does not come from the
        // form table.
        const std::string extension = options.rawIn.width != 0 ? ".png" : std::string(traitsOf(options.choices.form).extension);
        // The file keeps the picture's name, as a build rule's pattern expects: icon-01.png -> icon-01.h;
        // standard input has none, so its file takes the array's.
        const bool fromInput = picture == StandardInputName;
        if (intoFolder)
            job.output = options.outputFolder + (fromInput ? job.name : std::string(fileStem(picture))) + extension;
        options.jobs.push_back(job);
    }
    return "";
}

// The preset's choices over the options, or why a flag given beside it contradicts it.
std::string applyPreset(const Preset& preset, bool formGiven, bool alphaGiven, ImageOptions& options)
{
    const std::string forText = "--for " + std::string(preset.name);
    ConversionChoices& choices = options.choices;
    // A form typed by the user stays if the preset allows it; otherwise the preset's own is taken.
    // A later refusal leaves the options partly changed, which does no harm as the caller then
    // drops them.
    if (!formGiven)
        choices.form = preset.form;
    else if (!presetAllows(preset, choices.form))
        return forText + " writes " + presetFormsText(preset) + ", not --format " + std::string(traitsOf(choices.form).name);
    const PixelFormat& format = presetPixels(preset);
    PixelChoices& pixels = choices.pixels;
    // Formats are compared by address, so findPixelFormat() and presetPixels() have to hand out
    // the same table entry for one format. A null pointer means --pixels was not given.
    if (pixels.format != nullptr && pixels.format != &format)
        return "--pixels " + std::string(pixels.format->name) + ": " + forText + " writes " + std::string(format.name);
    // Refused even where the preset's format is itself a swapped one: the format already says the
    // order, and the flag would state it a second time.
    if (choices.swapBytes)
        return "--swap: " + forText + " fixes the byte order (" + std::string(format.name) + ")";
    if (alphaGiven && !preset.alphaPlane && preset.form == OutputForm::Lvgl9)
        return "--alpha: " + forText + " has no alpha plane; lvgl9-RGB565A8 has one";
    if (!preset.palette.empty() && !pixels.palette.empty() && pixels.palette != preset.palette)
        return "--palette " + pixels.palette + ": " + forText + " writes the panel's own colours (" + std::string(preset.palette) + ")";
    pixels.format = &format;
    if (!preset.palette.empty())
        pixels.palette = preset.palette;
    // The preset can only switch the alpha plane on. An --alpha given by the user is kept, and
    // later checks see the combined value.
    choices.colour.keepAlpha = choices.colour.keepAlpha || preset.alphaPlane;
    return "";
}

}  // namespace

ImageCommandLine readImageCommandLine(int argc, const char* const argv[])
{
    ImageCommandLine result;
    // References into the result: CLI11 stores many values straight into it while parsing, and the
    // code below completes the others.
    ImageOptions& options = result.options;
    ColourChoices& colour = options.choices.colour;
    CLI::App app(Description, ImageCommandName);
    app.footer(footer());
    app.formatter(std::make_shared<UsageFormatter>(Usage));
    app.set_version_flag("--version", std::string(ImageCommandName) + " " + QUORVEL_VERSION, "Print the version and exit");

    std::vector<std::string> pictures;
    // The first row of the form table is the default form, so reordering that table changes what a
    // run without --format writes.
    std::string output, name, formName(formTraits().front().name), ditheringName = "none", background, key;
    bool truncate = false;
    app.add_option("-o,--output", output, "Write to FILE, or into the folder DIR/ (one file for each picture)")
        ->option_text("FILE|DIR/");
    const std::map<std::string, OutputForm> FormNames = formNames();
    std::string formsHelp = formNamesText(false);
    // Puts the remark right behind the first name, which works only while formNamesText() lists
    // the forms in table order, starting with the default.
    formsHelp.insert(formTraits().front().name.size(), " (default)");
    // check() tests the text without rewriting it, so a name typed in capitals passes and is still
    // in capitals when the lookup comes.
    CLI::Option* formatOption = app.add_option("--format", formName, formsHelp)
                                    ->option_text("FORM")
                                    ->check(CLI::IsMember(FormNames, CLI::ignore_case));
    app.add_option("--depfile", options.depfile,
                   "Also write FILE: the outputs' dependencies on the pictures, for Make and Ninja")
        ->option_text("FILE");
    app.add_option("--name", name, "The C name of the output's array (default: the file name, made a C name)")
        ->option_text("NAME");
    app.add_flag("--truncate", truncate, "Drop the low bits of each channel, as the libraries' color565(); default rounds");
    app.add_flag("--swap", options.choices.swapBytes, "Each word's two bytes the other way round (low byte first for c, bytes, raw, micropython)");
    app.add_flag("--bgr", colour.blueFirst, "Blue in the top five bits, red in the low five");
    app.add_option("--dither", ditheringName,
                   "none (default), ordered (8x8 Bayer), diffusion (Floyd-Steinberg) or atkinson (grey, alpha and indexed formats)")
        ->option_text("MODE")
        ->check(CLI::IsMember(DitheringNames, CLI::ignore_case));
    CLI::Option* backgroundOption =
        app.add_option("--background", background, "Composite transparent pixels over COLOUR (default black)")->option_text("COLOUR");
    // An exclusion works in both directions, so it is declared once, on the later option, when the
    // pointer to the earlier one exists. --key and --background do not exclude each other.
    CLI::Option* alphaOption = app.add_flag("--alpha", colour.keepAlpha, "Keep alpha as its own 8-bit plane, for LVGL's RGB565A8 and a NAME_alpha array")
                                   ->excludes(backgroundOption);
    app.add_option("--key", key, "Give pixels with alpha below half the word of COLOUR, for a transparent colour")
        ->option_text("COLOUR")
        ->excludes(alphaOption);
    app.add_option("--max-pixels", options.choices.maxPixels, "Refuse a picture of more pixels than N, or that needs more than 8N bytes at once (default 2^26)")
        ->option_text("N")
        ->check(CLI::PositiveNumber);
    app.add_option("--jobs", options.workers,
                   "Convert N pictures at once (default: one for each CPU this may use; 1: one after another)")
        ->option_text("N")
        ->check(CLI::Range(1u, MostJobs));
    app.add_flag("--frames", options.choices.allFrames,
                 "Every frame of an animated GIF or WebP, one after another, with how long each is shown");
    CLI::Option* previewOption =
        app.add_option("--preview", options.preview, "Also write FILE.png: the picture as the panel will show it")->option_text("FILE.png");
    PixelChoices& pixels = options.choices.pixels;
    // The threshold is read as text so that "not given" differs from 0, which is a valid
    // threshold; when it is empty, the picture's own threshold is used.
    std::string pixelsName, threshold;
    app.add_option("--pixels", pixelsName, "The pixel format (default rgb565 in the form's byte order); list prints them all")
        ->option_text("NAME|list");
    app.add_option("--threshold", threshold, "1-bit formats: a luminance above N is lit (default: Otsu's threshold of the picture)")
        ->option_text("N")
        ->check(CLI::Range(0, 255));
    app.add_flag("--invert", pixels.invert, "Grey and alpha formats: each level turned over (a lit OLED pixel is ink on paper)");
    app.add_option("--palette", pixels.palette,
                   "Indexed formats: the colours of FILE, one a line, or a panel's palette: " + panelPaletteNamesText() +
                       " (bwr and bwy as two planes, with mono-hlsb)")
        ->option_text("FILE|NAME");
    // The range starts at 2, which leaves 0 free to mean that no number was given; the options
    // text at the end relies on that.
    app.add_option("--colours", pixels.colours, "Indexed formats: at most N colours chosen from the picture (default: all the index holds)")
        ->option_text("N")
        ->check(CLI::Range(2, 256));
    app.add_flag("--mask", pixels.mask, "Colour formats: a 1-bit mask from alpha as NAME_mask, for Adafruit GFX drawRGBBitmap()");
    std::string rawSize, contactSheet;
    CLI::Option* rawOption = app.add_option("--raw-in", rawSize,
                                            "Read raw data of this size into PNGs: RGB565 words high byte first (--swap: low first), or --pixels NAME")
        ->option_text("WxH")
        ->excludes(previewOption)
        ->excludes(alphaOption);
    app.add_option("--contact-sheet", contactSheet,
                   "With --raw-in: write FILE.png, the dump drawn in every layout its size allows, each labelled")
        ->option_text("FILE.png")
        ->needs(rawOption);
    std::string presetName;
    app.add_option("--for", presetName, "Write what the library call NAME reads: its format, layout and form; list prints them all")
        ->option_text("NAME|list");
    app.add_option("PICTURE", pictures, "Pictures to convert; - reads one from standard input");

    // When parsing itself ends the run, its result is handed on and none of the checks below are
    // made.
    if (auto stopped = parseOrStop<ImageOptions>(app, argc, argv))
        return *std::move(stopped);

    // Starts from empty options, so nothing read so far reaches the caller together with a usage
    // error.
    const auto usageError = [](std::string text) { return ImageCommandLine{ImageCommandLine::Outcome::UsageError, {}, std::move(text)}; };
    if (pixelsName == "list")
        return ImageCommandLine{ImageCommandLine::Outcome::ShowHelp, {}, pixelFormatList()};
    if (presetName == "list")
        return ImageCommandLine{ImageCommandLine::Outcome::ShowHelp, {}, presetListText() + "\n"};
    // Checked here, not by CLI11, so that --pixels list and --for list need no picture.
    if (pictures.empty())
        return usageError("PICTURE is required");
    // Left null when --pixels is absent: the form's default RGB565 then applies, unless a preset
    // sets a format.
    if (!pixelsName.empty() && (pixels.format = findPixelFormat(CLI::detail::to_lower(pixelsName))) == nullptr)
        return usageError("--pixels: '" + pixelsName + "' is no pixel format; --pixels list shows them");
    if (!threshold.empty())
        pixels.threshold = std::stoi(threshold);
    pixels.atkinson = CLI::detail::to_lower(ditheringName) == "atkinson";
    // at() throws for a missing key, but CLI11 has already refused names outside the maps; only
    // the case is left to even out.
    options.choices.form = FormNames.at(CLI::detail::to_lower(formName));
    colour.dithering = DitheringNames.at(CLI::detail::to_lower(ditheringName));
    // The two differ for a 5-bit channel of 7: rounding gives (31 * 7 + 127) / 255 = 1, truncating
    // gives 7 >> 3 = 0.
    colour.rounding = truncate ? WordRounding::Truncate : WordRounding::Nearest;
    if (!background.empty())
        if (std::string problem = readColour("--background", background, colour.background); !problem.empty())
            return usageError(problem);
    if (!key.empty()) {
        Color24 keyColour = 0;
        if (std::string problem = readColour("--key", key, keyColour); !problem.empty())
            return usageError(problem);
        colour.key = keyColour;
    }
    // parseSize() reports unreadable text as a width of 0. From here on a width other than 0 is
    // the sign of --raw-in, which planJobs() tests too.
    if (!rawSize.empty() && (options.rawIn = parseSize(rawSize)).width == 0)
        return usageError("--raw-in: '" + rawSize + "' is not a size as WIDTHxHEIGHT, such as 320x240");
    if (!rawSize.empty())
        if (std::string problem = rawSizeProblem(options.rawIn, options.choices.maxPixels); !problem.empty())
            return usageError("--raw-in: " + problem);
    if (!options.preview.empty() && pictures.size() > 1)
        return usageError("--preview shows one picture, and there are " + std::to_string(pictures.size()));
    if (!name.empty())
        if (std::string problem = cNameProblem(name); !problem.empty())
            return usageError("--name: " + problem);
    const Preset* preset = presetName.empty() ? nullptr : findPreset(presetName);
    if (!presetName.empty() && preset == nullptr)
        return usageError("--for: '" + presetName + "' is no preset; --for list shows them");
    if (preset != nullptr && !rawSize.empty())
        return usageError("--raw-in reads a format given with --pixels; --for chooses what pictures are written as");
    // Runs after the form, the format and the flags are known, so contradictions can be found, and
    // before the checks on the form, which it may change. The counts tell a typed option from its
    // default.
    if (preset != nullptr)
        if (std::string problem = applyPreset(*preset, formatOption->count() > 0, alphaOption->count() > 0, options); !problem.empty())
            return usageError(problem);
    // Taken only now, as the preset may have replaced the form.
    const FormTraits& form = traitsOf(options.choices.form);
    if (options.choices.allFrames && !form.holdsFrames)
        return usageError("--frames: the " + std::string(form.name) + " form holds one picture; use " + formNamesText(true));
    // The name always holds something because of its default, so only the count shows that
    // --format was typed.
    if (!rawSize.empty() && formatOption->count() > 0)
        return usageError("--raw-in writes PNG pictures only; --format " + CLI::detail::to_lower(formName) +
                          " is for turning pictures into words");
    if (options.choices.allFrames && (!options.preview.empty() || !rawSize.empty()))
        return usageError("--frames goes with neither --preview nor --raw-in");
    if (form.holdsBothOrders && options.choices.swapBytes)
        return usageError("--swap: " + std::string(form.name) + " already holds both byte orders, for LV_COLOR_16_SWAP 0 and 1");
    const bool lvgl9 = options.choices.form == OutputForm::Lvgl9 || options.choices.form == OutputForm::Lvgl9Bin;
    // Alpha may come from the flag or from a preset, but a preset has refused --swap by now, so
    // this pair can only have been typed.
    if (lvgl9 && options.choices.swapBytes && colour.keepAlpha)
        return usageError("--alpha --swap: LVGL 9 has RGB565_SWAPPED but no swapped RGB565A8; drop one of them");
    if (!contactSheet.empty()) {
        if (!output.empty())
            return usageError("--contact-sheet is the output: drop -o");
        if (pictures.size() > 1)
            return usageError("--contact-sheet draws one dump, and there are " + std::to_string(pictures.size()));
        // The sheet's path takes the place of -o from here on, so the --depfile check and
        // planJobs() treat it like an ordinary output file.
        output = contactSheet;
        options.contactSheet = true;
    }
    // Filled by position with six bools, so exchanging two would still compile; the order must
    // follow GivenFlags. Alpha counts as given when a preset asked for it, and --dither none
    // counts as not given.
    const GivenFlags given{options.choices.swapBytes, colour.blueFirst, truncate, colour.keepAlpha, !key.empty(), colour.dithering != Dithering::None};
    if (std::string problem = pixelChoicesProblem(pixels, options.choices.form, colour, given); !problem.empty())
        return usageError(problem);
    // The preview reads one plane back; a panel of two shows both at once.
    if (!options.preview.empty() && inTwoPlanes(pixels))
        return usageError("--preview draws one plane, and " + std::string(pixels.format->name) + " with --palette " + pixels.palette +
                          " writes two: look at each array instead");
    if (!options.depfile.empty() && output.empty())
        return usageError("--depfile names the outputs' files: give -o FILE or -o DIR/");
    // Comes last because the jobs depend on the final form's extension, the raw size and the
    // output path, which a contact sheet may have set.
    if (std::string problem = planJobs(options, pictures, output, name); !problem.empty())
        return usageError(problem);

    // Every option that changes the bytes, for the output's comment.
    std::string& shown = options.optionsText;
    // The preset part ends with a space as --format has none in front; the later parts each bring
    // their own. The order is fixed and most names are normalised: --swap --dither ORDERED
    // --format RAW becomes "--format raw --swap --dither ordered". What a preset filled in is
    // listed as if it had been typed.
    shown = preset != nullptr ? "--for " + presetName + " " : "";
    shown += "--format " + std::string(form.name);
    shown += truncate ? " --truncate" : "";
    shown += options.choices.swapBytes ? " --swap" : "";
    shown += colour.blueFirst ? " --bgr" : "";
    // Uses the name rather than the enum value, which is the same for diffusion and atkinson.
    shown += colour.dithering != Dithering::None ? " --dither " + CLI::detail::to_lower(ditheringName) : "";
    shown += !background.empty() ? " --background " + background : "";
    shown += colour.keepAlpha ? " --alpha" : "";
    shown += !key.empty() ? " --key " + key : "";
    shown += options.choices.allFrames ? " --frames" : "";
    shown += pixels.format != nullptr ? " --pixels " + std::string(pixels.format->name) : "";
    // Tests whether a threshold is present, not its value, so --threshold 0 is listed as well.
    shown += pixels.threshold ? " --threshold " + std::to_string(*pixels.threshold) : "";
    shown += pixels.invert ? " --invert" : "";
    shown += !pixels.palette.empty() ? " --palette " + pixels.palette : "";
    shown += pixels.colours != 0 ? " --colours " + std::to_string(pixels.colours) : "";
    shown += pixels.mask ? " --mask" : "";
    return result;
}
