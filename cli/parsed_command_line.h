// What reading a command line gives both commands: run with these options, or print the
// help or the version, or refuse with what was wrong. Nothing here prints.
#pragma once

#include <string>

template <class Options>
struct ParsedCommandLine {
    enum class Outcome { Run, ShowHelp, ShowVersion, UsageError };
    Outcome outcome = Outcome::Run;
    Options options;    // for Outcome::Run
    std::string text;   // the help, the version line, or what was wrong
};
