// quorvel-font: fonts into the font formats display libraries draw. The story: read the
// command line, open the fonts at the size asked, collect the glyphs of the characters,
// write the format whole into place, and report what was written and what no font had.
#include "font/command_line.h"
#include "font/file_bytes.h"
#include "font/font_preview.h"
#include "font/font_writer.h"
#include "font/glyph_collection.h"
#include "picture/output/output_file.h"
#include "picture/output/png_writer.h"
#include "text/terminal_text.h"

#include <iostream>
#include <memory>

namespace {

constexpr int ExitSuccess = 0;
constexpr int ExitFailure = 1;   // a font refused or the output not written
constexpr int ExitUsage = 2;

// A text of characters is no larger than the most characters written four bytes each;
// a few times that leaves room for repeats.
constexpr std::size_t MostTextBytes = MostCharacters * 4 * 16;
// How many missing characters the report names before it only counts them.
constexpr std::size_t MissingNamed = 24;

// Messages quote file names and what was typed: a terminal must show them, not act on them.
void complain(const std::string& problem)
{
    std::cerr << FontCommandName << ": " << escapedForTerminal(problem).text << '\n';
}

std::string fileName(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The characters of --text added to the set, its text kept for the preview; "" or why not.
std::string addTextFile(FontOptions& options, std::string& text)
{
    if (options.textFile.empty())
        return "";
    if (std::string problem = readFileBytes(options.textFile, MostTextBytes, text); !problem.empty())
        return options.textFile + ": " + problem;
    if (std::string problem = options.characters.addCharacters(text); !problem.empty())
        return options.textFile + ": " + problem;
    if (std::string problem = options.characters.sizeProblem(); !problem.empty())
        return options.textFile + ": with its characters, the font " + problem;
    return "";
}

void reportMissing(const std::vector<char32_t>& missing)
{
    if (missing.empty())
        return;
    std::string names;
    for (std::size_t k = 0; k < missing.size() && k < MissingNamed; ++k) {
        names += k == 0 ? "" : " ";
        names += codePointName(missing[k]);
    }
    if (missing.size() > MissingNamed)
        names += " and " + std::to_string(missing.size() - MissingNamed) + " more";
    complain("warning: in none of the fonts, and left out (" + std::to_string(missing.size()) + "): " + names);
}

// What was written and the call that loads it: on standard output, or beside the warnings
// when standard output holds the font itself.
void reportWritten(const FontOptions& options, const GlyphFont& font, const WrittenFont& written)
{
    const FontFormRow& row = fontFormRow(options.form);
    std::string call(row.loadCall);
    for (std::size_t at = call.find("NAME"); at != std::string::npos; at = call.find("NAME", at + options.name.size()))
        call.replace(at, 4, options.name);
    std::ostream& out = options.output.empty() ? std::cerr : std::cout;
    out << escapedForTerminal(options.output.empty() ? std::string("standard output") : options.output).text << ": "
        << font.glyphs.size() << " characters, " << written.bitmapBytes << " bytes of bitmap and " << written.tableBytes
        << " of tables; " << row.library << " loads it with " << escapedForTerminal(call).text << '\n';
}

// The preview written whole beside the font; "" or why not.
std::string writePreview(const FontOptions& options, const GlyphFont& font, const std::string& text)
{
    const PreviewPicture picture = previewPicture(font, options.bits, text.empty() ? defaultSample() : sampleFromText(text));
    if (!picture.problem.empty())
        return options.preview + ": " + picture.problem;
    OutputFile output;
    if (std::string problem = output.open(options.preview); !problem.empty())
        return problem;
    PngRowWriter png({picture.width, picture.height}, [&](std::string_view bytes) { output.write(bytes); });
    for (std::uint32_t y = 0; y < picture.height; ++y)
        png.row(&picture.rgba[std::size_t{y} * picture.width * 4]);
    if (std::string problem = png.finish(); !problem.empty())
        return options.preview + ": " + problem;
    return output.commit();
}

// Each font read and set to the size, in the order given; "" or why one could not be.
std::string openFonts(const FontOptions& options, std::vector<std::unique_ptr<FontFace>>& faces, std::vector<NamedFace>& named)
{
    for (const std::string& path : options.fonts) {
        std::string bytes;
        std::string problem = readFileBytes(path, MostFontFileBytes, bytes);
        auto face = std::make_unique<FontFace>();
        if (problem.empty())
            problem = face->open(std::move(bytes), options.render);
        if (!problem.empty())
            return path + ": " + problem;
        named.push_back({path, face.get()});
        faces.push_back(std::move(face));
    }
    return "";
}

FontDescription describedFont(const FontOptions& options)
{
    std::string origin;
    for (const std::string& path : options.fonts)
        origin += fileName(path) + " ";
    return {options.name, origin + "by quorvel-font " + options.optionsText, options.bits, options.compressed, options.byteCodesFrom, options.solidCells};
}

bool convertFonts(FontOptions& options)
{
    std::string text;
    if (std::string problem = addTextFile(options, text); !problem.empty()) {
        complain(problem);
        return false;
    }
    std::vector<std::unique_ptr<FontFace>> faces;
    std::vector<NamedFace> named;
    if (std::string problem = openFonts(options, faces, named); !problem.empty()) {
        complain(problem);
        return false;
    }
    const GlyphCollection collection = collectGlyphs(named, options.characters.codePoints(), MostCoverageBytes, options.kerning);
    if (!collection.problem.empty()) {
        complain(collection.problem);
        return false;
    }
    const WrittenFont written = writeFont(options.form, collection.font, describedFont(options));
    if (!written.problem.empty()) {
        complain(written.problem);
        return false;
    }
    if (!options.preview.empty())
        if (std::string problem = writePreview(options, collection.font, text); !problem.empty()) {
            complain(problem);
            return false;
        }
    OutputFile output;
    if (!options.output.empty())
        if (std::string problem = output.open(options.output); !problem.empty()) {
            complain(problem);
            return false;
        }
    output.write(written.bytes);
    if (std::string problem = output.commit(); !problem.empty()) {
        complain(problem);
        return false;
    }
    reportMissing(collection.missing);
    if (!written.warning.empty())
        complain("warning: " + written.warning);
    reportWritten(options, collection.font, written);
    return true;
}

}  // namespace

int main(int argc, char* argv[])
{
    FontCommandLine commandLine = readFontCommandLine(argc, argv);
    switch (commandLine.outcome) {
    case FontCommandLine::Outcome::Run:
        break;
    case FontCommandLine::Outcome::UsageError:
        complain(commandLine.text);
        complain(std::string("see '") + FontCommandName + " --help'");
        return ExitUsage;
    case FontCommandLine::Outcome::ShowHelp:
    case FontCommandLine::Outcome::ShowVersion:
        std::cout << commandLine.text << std::flush;
        return std::cout ? ExitSuccess : ExitFailure;
    }
    prepareOutputFiles();
    return convertFonts(commandLine.options) ? ExitSuccess : ExitFailure;
}
