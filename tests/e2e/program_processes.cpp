/*
 * Walks the numeric entries of /proc and keeps each pid whose exe link and DISPLAY variable both
 * match. The link is compared first, so environments are read only for processes of the right
 * executable.
 */
#include "program_processes.h"

#include <filesystem>
#include <fstream>
#include <iterator>

namespace {

namespace fs = std::filesystem;

bool environmentHas(const fs::path& process, const std::string& entry)
{
    std::ifstream file(process / "environ", std::ios::binary);
    const std::string environment{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    // Entries in environ end with a NUL. Matching it too, and a NUL before any entry but the
    // first, keeps "DISPLAY=:1" from matching "DISPLAY=:10" or "XDISPLAY=:1".
    const std::string wanted = entry + '\0';
    return environment.starts_with(wanted) || environment.find('\0' + wanted) != std::string::npos;
}

}  // namespace

std::vector<pid_t> processesOf(const std::string& executable, const std::string& displayName)
{
    std::error_code error;
    // The exe link holds a resolved path, so the wanted one must be resolved as well.
    const fs::path wantedExecutable = fs::canonical(executable, error);
    std::vector<pid_t> found;
    for (const fs::directory_entry& entry : fs::directory_iterator("/proc", error)) {
        const std::string name = entry.path().filename();
        if (name.find_first_not_of("0123456789") != std::string::npos)
            continue;
        // A process that has ended but is not yet reaped has no executable any more.
        if (fs::read_symlink(entry.path() / "exe", error) != wantedExecutable)
            continue;
        if (environmentHas(entry.path(), "DISPLAY=" + displayName))
            found.push_back(std::stoi(name));
    }
    return found;
}
