// How much a running process has worked so far, read from /proc: CPU time in clock
// ticks and context switches over all its threads. A process blocked in a wait moves neither.
// Also the memory it holds now, and whether it runs, sleeps or is stopped.
#pragma once

#include <optional>
#include <ostream>
#include <sys/types.h>

struct ProcessActivity {
    long cpuTicks = 0;            // user + system time
    long contextSwitches = 0;     // voluntary + involuntary
    bool operator==(const ProcessActivity&) const = default;
};
std::ostream& operator<<(std::ostream& out, const ProcessActivity& activity);

// Nothing once the process has ended.
std::optional<ProcessActivity> readProcessActivity(pid_t pid);
// Its state letter in /proc/PID/stat: 'R' running, 'S' asleep, 'T' stopped by a signal, 'Z'
// ended and not yet reaped...; nothing once it is gone.
std::optional<char> processState(pid_t pid);
// Its resident set (VmRSS) in kilobytes; nothing once the process has ended.
std::optional<long> residentKilobytes(pid_t pid);
