/*
 * Reads a process's memory peak and CPU time from its /proc directory and, by sampling the CPU
 * time, tells when it has stopped working. No state is kept between calls, so a cost is the
 * difference of two readings by the caller.
 */
#include "process_meter.h"

#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

namespace {

std::string procPath(pid_t pid)
{
    return "/proc/" + std::to_string(pid);
}

}  // namespace

std::optional<long> peakResidentKilobytes(pid_t pid)
{
    std::ifstream status(procPath(pid) + "/status");
    for (std::string line; std::getline(status, line);)
        if (line.starts_with("VmHWM:"))
            return std::stol(line.substr(line.find(':') + 1));   // "VmHWM:   11520 kB"
    return std::nullopt;
}

std::optional<std::chrono::nanoseconds> cpuTime(pid_t pid)
{
    std::error_code error;
    std::filesystem::directory_iterator threads(procPath(pid) + "/task", error);
    if (error)
        return std::nullopt;
    long long total = 0;
    bool anyThread = false;
    for (const auto& thread : threads) {
        std::ifstream schedstat(thread.path() / "schedstat");
        // A thread that ends between the listing and this read is skipped. If none can be read,
        // the result is nothing rather than zero.
        long long onCpu = 0;   // first field: nanoseconds spent running
        if (schedstat >> onCpu) {
            total += onCpu;
            anyThread = true;
        }
    }
    if (!anyThread)
        return std::nullopt;
    return std::chrono::nanoseconds(total);
}

// Samples every 10 ms, and each change restarts the quiet span, so `timeout` has to be longer than
// `quietFor`. A process that can no longer be read gives false at once.
bool waitUntilCpuQuiet(pid_t pid, std::chrono::milliseconds quietFor, std::chrono::milliseconds timeout)
{
    constexpr auto PollInterval = std::chrono::milliseconds(10);
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    auto quietSince = std::chrono::steady_clock::now();
    std::optional<std::chrono::nanoseconds> last = cpuTime(pid);
    while (std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(PollInterval);
        const std::optional<std::chrono::nanoseconds> now = cpuTime(pid);
        if (!now)
            return false;
        // Tests for any difference, not only growth, as the sum covers just the threads listed at
        // that moment.
        if (now != last) {
            last = now;
            quietSince = std::chrono::steady_clock::now();
        } else if (std::chrono::steady_clock::now() - quietSince >= quietFor) {
            return true;
        }
    }
    return false;
}
