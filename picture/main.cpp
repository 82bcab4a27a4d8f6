// quorvel-image: pictures into the RGB565 data a display takes. The story: read the command
// line, refuse outputs that would destroy one of the run's files, make the outputs' folder,
// convert each picture into its own output (a refused one is reported and the others still
// go through), and end with a status that says whether all of them did.
#include "picture/command_line.h"
#include "picture/output/output_clash.h"
#include "picture/output/output_file.h"
#include "picture/output/raw_words.h"
#include "text/terminal_text.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <memory>
#include <new>
#include <string>
#include <vector>

namespace {

constexpr int ExitSuccess = 0;
constexpr int ExitFailure = 1;   // a picture refused or its output not written
constexpr int ExitUsage = 2;     // also an output that would write over one of the run's files

// Messages quote file names and what was typed: a terminal must show them, not act on them.
void complain(const std::string& problem)
{
    std::cerr << ImageCommandName << ": " << escapedForTerminal(problem).text << '\n';
}

std::string hexWord(int word)
{
    char text[8];
    std::snprintf(text, sizeof text, "0x%04X", word);
    return text;
}

// A raw file is the words alone: the times an animation's frames are shown go here instead.
std::string rawFramesNote(const std::vector<std::uint32_t>& frameTimes)
{
    std::string note = "the raw file holds the " + std::to_string(frameTimes.size()) +
                       " frames one after another, without their times; they are shown for";
    for (std::size_t frame = 0; frame < frameTimes.size(); ++frame)
        note += (frame == 0 ? " " : ", ") + std::to_string(frameTimes[frame]);
    return note + " ms";
}

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

std::string fileName(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Puts the output in place when the conversion went through, else reports why and drops it.
bool finishOutput(const PictureJob& job, OutputFile& output, const std::string& problem)
{
    if (problem.empty())
        if (std::string written = output.commit(); !written.empty()) {
            complain(job.input + ": " + written);
            return false;
        }
    if (!problem.empty()) {
        output.discard();
        complain(job.input + ": " + problem);
        return false;
    }
    return true;
}

bool convertJob(const PictureJob& job, const ImageOptions& options)
{
    // "-" is standard input, which stays open.
    const bool fromInput = job.input == StandardInputName;
    const std::unique_ptr<std::FILE, FileCloser> opened(fromInput ? nullptr : std::fopen(job.input.c_str(), "rbe"));
    if (!fromInput && !opened) {
        complain(job.input + ": cannot be opened: " + std::strerror(errno));
        return false;
    }
    std::FILE* const picture = fromInput ? stdin : opened.get();
    OutputFile output;
    if (!job.output.empty())
        if (std::string problem = output.open(job.output); !problem.empty()) {
            complain(job.input + ": " + problem);
            return false;
        }
    const ByteOutput toOutput = [&](std::string_view bytes) { output.write(bytes); };
    if (options.rawIn.width != 0) {
        const RawConversion raw = convertRawToPng(picture, options.rawIn, options.choices.swapBytes,
                                                  options.choices.colour.blueFirst, toOutput);
        if (!raw.warning.empty())
            complain("warning: " + job.input + ": " + raw.warning);
        return finishOutput(job, output, raw.problem);
    }
    OutputFile preview;
    const ByteOutput toPreview = [&](std::string_view bytes) { preview.write(bytes); };
    if (!options.preview.empty())
        if (std::string problem = preview.open(options.preview); !problem.empty()) {
            complain(job.input + ": " + problem);
            return false;
        }
    const std::string origin = fileName(job.input) + " by quorvel-image " + options.optionsText;
    const ConversionResult result = convertPicture(picture, options.choices, job.name, origin, toOutput,
                                                   options.preview.empty() ? nullptr : &toPreview);
    if (!result.problem.empty()) {
        output.discard();
        preview.discard();
        complain(job.input + ": " + result.problem);
        return false;
    }
    if (result.keyCollisions > 0) {
        const ColourChoices& colour = options.choices.colour;
        complain("warning: " + job.input + ": " + std::to_string(result.keyCollisions) +
                 " opaque pixels have the key's word " + hexWord(pixelWord(*colour.key, colour.rounding, colour.blueFirst)) +
                 " and will not be drawn either");
    }
    for (const std::string& warning : result.warnings)
        complain("warning: " + job.input + ": " + warning);
    if (options.choices.form == OutputForm::Raw && result.frameTimes.size() > 1)
        complain("warning: " + job.input + ": " + rawFramesNote(result.frameTimes));
    if (!options.preview.empty())
        if (std::string problem = preview.commit(); !problem.empty()) {
            complain(job.input + ": " + problem);
            return false;
        }
    return finishOutput(job, output, "");
}

// A picture whose conversion runs out of memory is refused, and the others still go through;
// its outputs, never committed, are removed as the exception leaves convertJob.
bool convertWithinMemory(const PictureJob& job, const ImageOptions& options)
{
    try {
        return convertJob(job, options);
    } catch (const std::bad_alloc&) {
        complain(job.input + ": cannot be converted: out of memory");
        return false;
    }
}

}  // namespace

int main(int argc, char* argv[])
{
    const ImageCommandLine commandLine = readImageCommandLine(argc, argv);
    switch (commandLine.outcome) {
    case ImageCommandLine::Outcome::Run:
        break;
    case ImageCommandLine::Outcome::UsageError:
        complain(commandLine.text);
        complain(std::string("see '") + ImageCommandName + " --help'");
        return ExitUsage;
    case ImageCommandLine::Outcome::ShowHelp:
    case ImageCommandLine::Outcome::ShowVersion:
        std::cout << commandLine.text << std::flush;
        return std::cout ? ExitSuccess : ExitFailure;
    }

    const ImageOptions& options = commandLine.options;
    if (std::string clash = outputClash(options); !clash.empty()) {
        complain(clash);
        return ExitUsage;
    }
    if (!options.outputFolder.empty())
        if (std::string problem = createFolders(options.outputFolder); !problem.empty()) {
            complain(problem);
            return ExitFailure;
        }
    removeUnfinishedOutputOnSignals();
    bool allConverted = true;
    for (const PictureJob& job : options.jobs)
        allConverted = convertWithinMemory(job, options) && allConverted;
    return allConverted ? ExitSuccess : ExitFailure;
}
