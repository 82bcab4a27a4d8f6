// The benchmark's results as one markdown page: where and how they were measured, the
// figures of every program, and the ratios against the targets. Text only.
#pragma once

#include "contenders.h"
#include "launch_measurement.h"

#include <string>
#include <vector>

struct ContenderResults {
    Contender contender;
    std::string version;                  // of its Debian package; empty for our own programs
    std::vector<LaunchFigures> launches;
};

struct RunDescription {
    std::string date;
    std::string machine;
    std::string command;
    int runs = 0;
    std::vector<std::string> skipped;     // "kcolorchooser: not installed"
};

std::string markdownReport(const RunDescription& run, const std::vector<ContenderResults>& results);
