// The command's arguments, read with CLI11: where the colours come from (arguments, standard
// input, the palette or a pick, by click or at a position), which output they go through,
// and whether it is copied.
// It prints nothing: help, version and usage errors come back as text for main to show.
#pragma once

#include "cli/parsed_command_line.h"
#include "convert/colour_output.h"

#include <optional>
#include <string>
#include <vector>

enum class ColourSource { Arguments, StandardInput, Palette, Pick };

// A position on the screen, from its top left corner.
struct ScreenPosition {
    int x = 0;
    int y = 0;
};

struct ConvertOptions {
    ColourSource source = ColourSource::StandardInput;
    std::vector<std::string> inputs;   // for ColourSource::Arguments
    std::optional<ScreenPosition> at;  // for ColourSource::Pick: read there, without a click
    OutputChoice output;
    bool copy = false;
};

using CommandLine = ParsedCommandLine<ConvertOptions>;

CommandLine readCommandLine(int argc, const char* const argv[]);

inline constexpr const char* CommandName = "quorvel-convert";
