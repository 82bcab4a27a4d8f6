/*
 * Takes snapshots of a process by parsing the text files under /proc, opening them anew on each
 * call. The stat file gives the state and CPU ticks, through one shared helper that gets past the
 * command name; the status files give context switches, summed over the threads, and resident
 * memory. A process whose file cannot be read yields an empty optional rather than zeros.
 */
#include "process_activity.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

// The fields of /proc/PID/stat that follow the command name, which may hold spaces: the
// state letter first.
std::optional<std::istringstream> statFieldsAfterName(pid_t pid)
{
    std::ifstream file("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    if (!std::getline(file, line))
        return std::nullopt;
    // The name may itself contain ')', so the last one counts: "12 (a) b) S 1" leaves "S 1" once
    // the parenthesis and the space after it are skipped.
    return std::istringstream(line.substr(line.rfind(')') + 2));
}

// Fields 14 and 15 of /proc/PID/stat. A zombie (state Z) has ended.
std::optional<long> cpuTicks(pid_t pid)
{
    std::optional<std::istringstream> fields = statFieldsAfterName(pid);
    if (!fields)
        return std::nullopt;
    std::string state;
    *fields >> state;
    if (state == "Z")
        return std::nullopt;
    std::string skipped;
    // The state was field 3, so this drops fields 4 to 13 and leaves the stream at 14, user time,
    // with 15, system time, next.
    for (int field = 4; field < 14; ++field)
        *fields >> skipped;
    long user = 0;
    long system = 0;
    if (!(*fields >> user >> system))
        return std::nullopt;
    return user + system;
}

long contextSwitchesOfThread(const std::filesystem::path& statusFile)
{
    // A thread may end between the listing and this open; the loop then reads no line and the
    // thread counts as zero.
    std::ifstream file(statusFile);
    long total = 0;
    for (std::string line; std::getline(file, line);)
        if (line.starts_with("voluntary_ctxt_switches:") || line.starts_with("nonvoluntary_ctxt_switches:"))
            total += std::stol(line.substr(line.find(':') + 1));
    return total;
}

}  // namespace

std::ostream& operator<<(std::ostream& out, const ProcessActivity& activity)
{
    return out << activity.cpuTicks << " ticks, " << activity.contextSwitches << " context switches";
}

std::optional<char> processState(pid_t pid)
{
    std::optional<std::istringstream> fields = statFieldsAfterName(pid);
    char state = 0;
    // Unlike cpuTicks(), this also reports 'Z', so a caller can see a process that waits to be
    // reaped.
    if (!fields || !(*fields >> state))
        return std::nullopt;
    return state;
}

std::optional<ProcessActivity> readProcessActivity(pid_t pid)
{
    const std::optional<long> ticks = cpuTicks(pid);
    if (!ticks)
        return std::nullopt;
    ProcessActivity activity{.cpuTicks = *ticks};
    std::error_code error;
    // If the task directory cannot be opened, the error overload gives an end iterator, and the
    // result keeps its ticks with zero switches.
    for (const auto& thread : std::filesystem::directory_iterator("/proc/" + std::to_string(pid) + "/task", error))
        activity.contextSwitches += contextSwitchesOfThread(thread.path() / "status");
    return activity;
}

std::optional<long> residentKilobytes(pid_t pid)
{
    std::ifstream file("/proc/" + std::to_string(pid) + "/status");
    // std::stol skips the blanks after the colon and stops before the unit, so "VmRSS:   1234 kB"
    // gives 1234. Without such a line the result is empty.
    for (std::string line; std::getline(file, line);)
        if (line.starts_with("VmRSS:"))
            return std::stol(line.substr(line.find(':') + 1));
    return std::nullopt;
}
