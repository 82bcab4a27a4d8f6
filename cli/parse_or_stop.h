// CLI11's parse turned into a ParsedCommandLine where it ends the reading: a call for the
// help or the version, or an error. Header only: it needs nothing but CLI11.
#pragma once

#include "cli/parsed_command_line.h"

#include <CLI/CLI.hpp>

#include <optional>
#include <string>
#include <utility>

// Parses into the variables `app`'s options are bound to; nothing when the command is to
// go on, else the help, the version line or the parse error.
template <class Options>
std::optional<ParsedCommandLine<Options>> parseOrStop(CLI::App& app, int argc, const char* const argv[])
{
    using Parsed = ParsedCommandLine<Options>;
    // Filled in field by field: GCC 12 takes the options of an aggregate built with {} for
    // uninitialised (-Wmaybe-uninitialized) once they hold enough strings.
    const auto stop = [](typename Parsed::Outcome outcome, std::string text) {
        std::optional<Parsed> stopped(std::in_place);
        stopped->outcome = outcome;
        stopped->text = std::move(text);
        return stopped;
    };
    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp&) {
        return stop(Parsed::Outcome::ShowHelp, app.help());
    } catch (const CLI::CallForVersion& version) {
        return stop(Parsed::Outcome::ShowVersion, std::string(version.what()) + "\n");
    } catch (const CLI::ParseError& error) {
        return stop(Parsed::Outcome::UsageError, error.what());
    }
    return std::nullopt;
}
