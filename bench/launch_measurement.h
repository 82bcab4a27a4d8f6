// One launch of one program on the benchmark's X server, measured from the moment it is
// started until it is ended: start to mapped window (and to painted grid), peak memory,
// CPU per motion event, and what it does while left alone.
#pragma once

#include "contenders.h"
#include "window_watch.h"
#include "x_session.h"

#include <chrono>
#include <optional>
#include <string>

inline constexpr int MotionEvents = 5000;
// A 1000 Hz mouse: each motion arrives alone, and the program's pass after it runs too.
inline constexpr std::chrono::microseconds MousePace{1000};

struct LaunchFigures {
    std::optional<double> mappedMs;
    std::optional<double> paintedMs;             // QUORVEL only
    std::optional<double> peakResidentMb;
    std::optional<double> motionCpuMicroseconds;   // QUORVEL and the floors only: in a burst
    std::optional<double> pacedMotionCpuMicroseconds;   // the same at MousePace
    std::optional<double> idleCpuTicks;
    std::optional<double> idleContextSwitches;
    std::string failure;                         // empty when every step went through
};

// Starts the program, waits for its window and ends it again, so that its files are in
// the page cache before the measured launches.
bool warmUp(const XServer& server, WindowWatch& watch, const Contender& contender);

LaunchFigures measureLaunch(const XServer& server, WindowWatch& watch, const Contender& contender);
