// Finds the processes that run a given executable on a given X display, by looking
// through /proc: also those the program left behind in a session of their own, which are
// no children of the test. Reads only; ending them is up to the caller, by pid.
#pragma once

#include <string>
#include <sys/types.h>
#include <vector>

// Live processes whose executable is `executable` and whose environment has DISPLAY=`displayName`.
std::vector<pid_t> processesOf(const std::string& executable, const std::string& displayName);
