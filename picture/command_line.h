// The command's arguments, read with CLI11: the pictures, where their outputs go, the form
// and the colour choices. It prints nothing: help, version and usage errors come back as
// text for main to show.
#pragma once

#include "cli/parsed_command_line.h"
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
    std::string outputFolder;  // with -o DIR/: the folder, made when missing
    std::string tableName;     // several pictures in one file: the C name of their table
    std::string depfile;       // with --depfile: where the outputs' dependencies are written
    std::string preview;       // a PNG of what the panel shows, for one picture
    PictureShape rawIn;        // with a size: the inputs are raw words, the outputs PNGs
    bool contactSheet = false; // with rawIn: the output shows the dump in every layout its size allows
    ConversionChoices choices;
    std::string optionsText;   // the options that shape the words, for the output's comment
    unsigned workers = 0;      // --jobs: pictures converted at once; 0 for one each usable CPU
};

using ImageCommandLine = ParsedCommandLine<ImageOptions>;

ImageCommandLine readImageCommandLine(int argc, const char* const argv[]);

inline constexpr const char* ImageCommandName = "quorvel-image";
inline constexpr const char* StandardInputName = "-";   // a picture read from standard input
