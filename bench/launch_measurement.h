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
// Counted under callgrind, where the program runs some fifty times slower: fewer motions,
// each far enough from the last to arrive alone.
inline constexpr int CountedMotionEvents = 400;
inline constexpr std::chrono::microseconds CountedMotionPace{5000};

struct LaunchFigures {
    std::optional<double> mappedMs;
    std::optional<double> paintedMs;             // QUORVEL only
    std::optional<double> peakResidentMb;
    std::optional<double> motionCpuMicroseconds;   // QUORVEL and the floors only: in a burst
    std::optional<double> pacedMotionCpuMicroseconds;   // the same at MousePace
    std::optional<double> motionInstructions;    // QUORVEL and the floors only, in a launch of its own
    std::optional<double> idleCpuTicks;
    std::optional<double> idleContextSwitches;
    std::string failure;                         // empty when every step went through
};

// Starts the program, waits for its window and ends it again, so that its files are in
// the page cache before the measured launches.
bool warmUp(const XServer& server, WindowWatch& watch, const Contender& contender);

LaunchFigures measureLaunch(const XServer& server, WindowWatch& watch, const Contender& contender);

// The program's own instructions per motion event over the grid, counted by callgrind (which
// must be installed) during CountedMotionEvents motions at CountedMotionPace. Unlike CPU
// time, the count does not move with how busy the machine is or where the scheduler runs
// the program. Only motionInstructions (or failure) is set.
LaunchFigures countMotionInstructions(const XServer& server, WindowWatch& watch, const Contender& contender);
