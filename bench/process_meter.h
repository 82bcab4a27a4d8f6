// What a running process has cost so far, read from /proc: peak resident memory and
// CPU time to the nanosecond over all its threads. Context switches and CPU ticks come
// from the end-to-end harness (process_activity.h); this adds what it does not measure.
#pragma once

#include <chrono>
#include <optional>
#include <sys/types.h>

// VmHWM: the most resident memory the process has had so far. Nothing once it has ended.
std::optional<long> peakResidentKilobytes(pid_t pid);

// Time on a CPU summed over all threads (schedstat). Nothing once it has ended.
std::optional<std::chrono::nanoseconds> cpuTime(pid_t pid);

// Waits until the process has used no CPU for `quietFor`; false after `timeout`.
bool waitUntilCpuQuiet(pid_t pid, std::chrono::milliseconds quietFor, std::chrono::milliseconds timeout);
