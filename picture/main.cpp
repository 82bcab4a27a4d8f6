// quorvel-image: pictures into the RGB565 data a display takes. The story: read the command
// line, refuse outputs that would destroy one of the run's files, make the outputs' folder,
// convert the pictures on as many threads as --jobs says, each into its own output (a
// refused one is reported and the others still go through) or all into one file, their
// messages and outputs in command-line order, write the depfile, and end with a status that
// says whether all of them went through.
#include "picture/command_line.h"
#include "picture/forms/form_traits.h"
#include "picture/output/depfile.h"
#include "picture/output/output_clash.h"
#include "picture/output/output_file.h"
#include "picture/output/raw_dump.h"
#include "picture/picture_pool.h"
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
std::string messageLine(const std::string& problem)
{
    return std::string(ImageCommandName) + ": " + escapedForTerminal(problem).text + '\n';
}

void complain(const std::string& problem)
{
    std::cerr << messageLine(problem);
}

// A picture's messages, held until every earlier picture's are out.
struct Messages {
    std::string text;
    void operator()(const std::string& problem) { text += messageLine(problem); }
};

// What one picture's conversion leaves for its turn: its messages, and its output still to
// be put in place, or its text for the file holding all the pictures.
struct PictureOutcome {
    bool converted = false;
    Messages messages;
    std::unique_ptr<OutputFile> output;
    std::string text;
};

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

constexpr std::size_t ReadBufferSize = 64 * 1024;

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

std::string fileName(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Puts the output in place, or reports why it could not be; `input` names it in the message.
template <typename Complain>
bool commitOutput(const std::string& input, OutputFile& output, Complain&& complain)
{
    if (std::string problem = output.commit(); !problem.empty()) {
        complain(input + ": " + problem);
        return false;
    }
    return true;
}

bool commitOutput(const std::string& input, OutputFile& output)
{
    return commitOutput(input, output, complain);
}

// Converts one picture into `toOutput`, which the caller commits; false, having said why, when
// the picture is refused.
bool convertInto(const PictureJob& job, const ImageOptions& options, const ByteOutput& toOutput, Messages& complain)
{
    // "-" is standard input, which stays open.
    const bool fromInput = job.input == StandardInputName;
    // A buffer of our own, set before the first read: stdio would otherwise ask the file's
    // size of block (one fstat more for each picture) to make one.
    std::vector<char> readBuffer(fromInput ? 0 : ReadBufferSize);
    const std::unique_ptr<std::FILE, FileCloser> opened(fromInput ? nullptr : std::fopen(job.input.c_str(), "rbe"));
    if (!fromInput && !opened) {
        complain(job.input + ": cannot be opened: " + std::strerror(errno));
        return false;
    }
    if (opened)
        std::setvbuf(opened.get(), readBuffer.data(), _IOFBF, readBuffer.size());
    std::FILE* const picture = fromInput ? stdin : opened.get();
    if (options.rawIn.width != 0) {
        const RawConversion raw =
            options.contactSheet
                ? drawRawContactSheet(picture, options.rawIn, options.choices.maxPixels, toOutput)
                : convertRawToPng(picture, options.rawIn,
                                  options.choices.pixels.format != nullptr ? *options.choices.pixels.format
                                                                           : rawWordsFormat(options.choices.swapBytes),
                                  {.palette = {}, .blueFirst = options.choices.colour.blueFirst}, toOutput);
        if (!raw.warning.empty())
            complain("warning: " + job.input + ": " + raw.warning);
        if (!raw.problem.empty())
            complain(job.input + ": " + raw.problem);
        return raw.problem.empty();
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
    return options.preview.empty() || commitOutput(job.input, preview, complain);
}

// A picture whose conversion runs out of memory is refused, and the others still go through;
// the caller drops its output, never committed.
bool convertWithinMemory(const PictureJob& job, const ImageOptions& options, const ByteOutput& toOutput, Messages& complain)
{
    try {
        return convertInto(job, options, toOutput, complain);
    } catch (const std::bad_alloc&) {
        complain(job.input + ": cannot be converted: out of memory");
        return false;
    }
}

template <typename Complain>
bool openOutput(const std::string& input, const std::string& path, OutputFile& output, Complain&& complain)
{
    if (path.empty())
        return true;
    if (std::string problem = output.open(path); !problem.empty()) {
        complain(input + ": " + problem);
        return false;
    }
    return true;
}

bool openOutput(const std::string& input, const std::string& path, OutputFile& output)
{
    return openOutput(input, path, output, complain);
}

// On a worker: the picture into its own output, put in place at its turn.
PictureOutcome convertJob(const PictureJob& job, const ImageOptions& options)
{
    PictureOutcome outcome;
    outcome.output = std::make_unique<OutputFile>();
    OutputFile& output = *outcome.output;
    const ByteOutput toOutput = [&](std::string_view bytes) { output.write(bytes); };
    outcome.converted = openOutput(job.input, job.output, output, outcome.messages) &&
                        convertWithinMemory(job, options, toOutput, outcome.messages);
    if (!outcome.converted)
        output.discard();
    return outcome;
}

// On a worker: the picture's text for the file holding them all, or, with no other worker
// to wait for, straight into `file` as it grows.
PictureOutcome convertToText(const PictureJob& job, const ImageOptions& options, OutputFile* file)
{
    PictureOutcome outcome;
    const ByteOutput toText = [&](std::string_view bytes) { outcome.text += bytes; };
    const ByteOutput toFile = [&](std::string_view bytes) { file->write(bytes); };
    outcome.converted = convertWithinMemory(job, options, file != nullptr ? toFile : toText, outcome.messages);
    return outcome;
}

unsigned workersFor(const ImageOptions& options)
{
    return options.workers != 0 ? options.workers : usableProcessors();
}

bool convertEachIntoItsOwn(const ImageOptions& options)
{
    bool allConverted = true;
    runInOrder<PictureOutcome>(
        options.jobs.size(), workersFor(options),
        [&](std::size_t index) { return convertJob(options.jobs[index], options); },
        [&](std::size_t index, PictureOutcome& outcome) {
            std::cerr << outcome.messages.text;
            allConverted = outcome.converted && commitOutput(options.jobs[index].input, *outcome.output) && allConverted;
        });
    return allConverted;
}

// Several pictures into one file, then their table: all of them, or, when one is refused, no file.
bool convertIntoOneFile(const ImageOptions& options)
{
    const std::string& path = options.jobs.front().output;
    OutputFile output;
    if (!openOutput(path, path, output))
        return false;
    bool allConverted = true;
    const unsigned workers = workersFor(options);
    OutputFile* const straightInto = workers == 1 ? &output : nullptr;
    runInOrder<PictureOutcome>(
        options.jobs.size(), workers,
        [&](std::size_t index) { return convertToText(options.jobs[index], options, straightInto); },
        [&](std::size_t, PictureOutcome& outcome) {
            std::cerr << outcome.messages.text;
            allConverted = outcome.converted && allConverted;
            // Once one is refused the file is dropped: the others' text need not go into it.
            if (allConverted)
                output.write(outcome.text);
        });
    std::vector<std::string> names;
    for (const PictureJob& job : options.jobs)
        names.push_back(job.name);
    if (!allConverted) {
        output.discard();
        complain(path + ": not written, as not every picture for it was converted");
        return false;
    }
    output.write(pictureTable(options.choices.form, options.tableName, names));
    return commitOutput(path, output);
}

// Written last, once every output is, so that a build never reads a depfile newer than them.
bool writeDepfile(const ImageOptions& options)
{
    std::vector<std::string> outputs, inputs;
    for (const PictureJob& job : options.jobs) {
        if (outputs.empty() || outputs.back() != job.output)
            outputs.push_back(job.output);
        inputs.push_back(job.input);
    }
    if (!options.preview.empty())
        outputs.push_back(options.preview);
    const Depfile depfile = makeDepfile(outputs, inputs);
    OutputFile output;
    if (!depfile.problem.empty()) {
        complain(options.depfile + ": " + depfile.problem);
        return false;
    }
    if (!openOutput(options.depfile, options.depfile, output))
        return false;
    output.write(depfile.text);
    return commitOutput(options.depfile, output);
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
    prepareOutputFiles();
    bool allConverted = options.tableName.empty() ? convertEachIntoItsOwn(options) : convertIntoOneFile(options);
    if (allConverted && !options.depfile.empty())
        allConverted = writeDepfile(options);
    return allConverted ? ExitSuccess : ExitFailure;
}
