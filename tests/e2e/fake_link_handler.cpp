/*
 * Writes a small shell script into a fresh directory and reads back what it recorded. An empty
 * directory_ means the directory could not be made, which ready() reports and the destructor
 * respects.
 */
#include "fake_link_handler.h"

#include <cstdlib>
#include <fstream>

namespace {

constexpr const char* RecordFile = "arguments";

}  // namespace

FakeLinkHandler::FakeLinkHandler()
{
    std::string pattern = (std::filesystem::temp_directory_path() / "quorvel-links-XXXXXX").string();
    if (!mkdtemp(pattern.data()))
        return;
    directory_ = pattern;
    const std::filesystem::path script = directory_ / "xdg-open";
    // printf repeats its format for each argument, and >> keeps the lines of earlier calls.
    std::ofstream(script) << "#!/bin/sh\n"
                          << "printf '%s\\n' \"$@\" >> '" << (directory_ / RecordFile).string() << "'\n"
                          << "exec sleep 5\n";
    std::filesystem::permissions(script, std::filesystem::perms::owner_all);
}

FakeLinkHandler::~FakeLinkHandler()
{
    // With an error code, remove_all reports a failed removal without throwing out of the
    // destructor.
    std::error_code ignored;
    if (ready())
        std::filesystem::remove_all(directory_, ignored);
}

std::string FakeLinkHandler::pathEntry() const
{
    const char* inherited = std::getenv("PATH");
    return "PATH=" + directory_.string() + (inherited ? std::string(":") + inherited : std::string());
}

std::vector<std::string> FakeLinkHandler::recordedArguments() const
{
    std::vector<std::string> arguments;
    std::ifstream record(directory_ / RecordFile);
    for (std::string line; std::getline(record, line);)
        arguments.push_back(line);
    return arguments;
}
