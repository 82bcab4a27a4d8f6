// The picker and quorvel-convert give the same text for the same colour, in every format:
// swatches picked in the real picker, read from the clipboard by another program, against
// the lines of `quorvel-convert --palette` for the same swatches, the template with all
// twenty-two wildcards typed into the picker's field and given to --template.

#include <gtest/gtest.h>

#include "clipboard_client.h"
#include "command_run.h"
#include "picker_controls.h"
#include "picker_run.h"

#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr auto ClipboardTimeout = 5s;

const std::string EveryWildcard = "[R] [G] [B] [RG16] [GB16] [16bW] [H-R] [H-G] [H-B] [H-16bW] [H-RG16] [H-GB16] "
                                  "[H-16bS] [H-BGR16] [H-T16bW] [T16bW] [TRG16] [TGB16] [H-TRG16] [H-TGB16] "
                                  "[H-T16bS] [H-TBGR16]";

// The --format names of the picker's format options, in their order; Your String is --template.
const std::vector<std::vector<std::string>> OutputArguments = {
    {"--format", "rgb"}, {"--format", "rgb16bit"}, {"--format", "16bword"}, {"--format", "hex"},
    {"--format", "hex#"}, {"--format", "tft_me"}, {"--template", EveryWildcard},
};

struct Swatch {
    int row;      // from 0
    int column;
};
// Dark and light shades, pure channels, greys, and shades where rounding and truncation differ.
const Swatch Swatches[] = {{0, 0}, {1, 4}, {1, 9}, {16, 1}, {33, 9}, {42, 17}, {49, 9}, {49, 18}};

std::vector<std::string> paletteLines(const std::vector<std::string>& output)
{
    std::vector<std::string> argv = {QUORVEL_CONVERT_BINARY, "--palette"};
    argv.insert(argv.end(), output.begin(), output.end());
    const CommandOutcome outcome = runCommand(argv, "", environmentWith({}, {"DISPLAY"}));
    EXPECT_EQ(outcome.status, 0) << outcome.err;
    std::vector<std::string> lines;
    std::istringstream stream(outcome.out);
    for (std::string line; std::getline(stream, line);)
        lines.push_back(line);
    return lines;
}

TEST(ConvertAgreesWithPicker, SameSwatchGivesTheSameTextInEveryFormat)
{
    PickerRun run;
    ASSERT_TRUE(run.waitForMainWindow());
    ClipboardClient otherProgram(run.server().displayName);
    for (int format = 0; format < FormatCount; ++format) {
        SCOPED_TRACE(formatCaption(format));
        const std::vector<std::string> lines = paletteLines(OutputArguments[format]);
        ASSERT_EQ(lines.size(), 950u);
        clickAt(run, formatOption(format));
        if (format == YourStringFormat) {
            ASSERT_TRUE(replaceTemplate(run, EveryWildcard)) << "a character has no key on the server";
        }
        for (const Swatch& swatch : Swatches) {
            const std::string& expected = lines[swatch.row * 19 + swatch.column];
            SCOPED_TRACE(testing::Message() << "row " << swatch.row << ", column " << swatch.column << ": \""
                                            << expected << "\"");
            ASSERT_TRUE(otherProgram.takeClipboard("held by another program"));
            clickAt(run, swatchCentre(swatch.row, swatch.column));
            std::optional<std::string> copied;
            EXPECT_TRUE(waitUntil([&] { return (copied = otherProgram.readText(1s)) == expected; }, ClipboardTimeout))
                << "the picker copied " << (copied ? "\"" + *copied + "\"" : std::string("nothing"));
        }
    }
}

}  // namespace
