// CLI11's parse turned into a ParsedCommandLine where it ends the reading: a call for the
// help or the version, or an error. Header only: it needs nothing but CLI11.
#pragma once

#include "cli/parsed_command_line.h"

#include <CLI/CLI.hpp>

#include <optional>
#include <string>

// Parses into the variables `app`'s options are bound to; nothing when the command is to
// go on, else the help, the version line or the parse error.
template <class Options>
std::optional<ParsedCommandLine<Options>> parseOrStop(CLI::App& app, int argc, const char* const argv[])
{
    using Parsed = ParsedCommandLine<Options>;
    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp&) {
        return Parsed{Parsed::Outcome::ShowHelp, {}, app.help()};
    } catch (const CLI::CallForVersion& version) {
        return Parsed{Parsed::Outcome::ShowVersion, {}, std::string(version.what()) + "\n"};
    } catch (const CLI::ParseError& error) {
        return Parsed{Parsed::Outcome::UsageError, {}, error.what()};
    }
    return std::nullopt;
}
