// The command's arguments, read with CLI11: the pictures, where their outputs go, the form
// and the colour choices. It prints nothing: help, version and usage errors come back as
// text for main to show.
#pragma once

#include "picture/picture_conversion.h"

#include <string>
#include <vector>

struct PictureJob {
    std::string input;
    std::string output;   // "" for standard output
    std::string name;     // the C identifier the output uses
};

struct ImageOptions {
    std::vector<PictureJob> jobs;
    std::string preview;       // a PNG of what the panel shows, for one picture
    PictureShape rawIn;        // with a size: the inputs are raw words, the outputs PNGs
    ConversionChoices choices;
    std::string optionsText;   // the options that shape the words, for the output's comment
};

struct ImageCommandLine {
    enum class Outcome { Run, ShowHelp, ShowVersion, UsageError };
    Outcome outcome = Outcome::Run;
    ImageOptions options;      // for Outcome::Run
    std::string text;          // the help, the version line, or what was wrong
};

ImageCommandLine readImageCommandLine(int argc, const char* const argv[]);

inline constexpr const char* ImageCommandName = "quorvel-image";
