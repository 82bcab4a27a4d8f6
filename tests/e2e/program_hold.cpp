/*
 * Stops the process and waits for state 'T'; the destructor continues it even if that wait ran
 * out.
 */
#include "program_hold.h"

#include "process_activity.h"
#include "x_session.h"

#include <csignal>

ProgramHold::ProgramHold(pid_t pid) : pid_(pid)
{
    // kill() takes a pid of zero or below for a group of processes, hence the guard.
    if (pid_ > 0 && kill(pid_, SIGSTOP) == 0)
        holding_ = waitUntil([&] { return processState(pid_) == 'T'; }, 5s);
}

ProgramHold::~ProgramHold()
{
    if (pid_ > 0)
        kill(pid_, SIGCONT);
}
