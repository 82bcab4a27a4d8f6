// Holds a running program still while a test sends it input, as a loaded machine does when
// it gives the program no time: the X server queues everything meanwhile, and the program
// finds it all read at once when it goes on. Stops and continues only the one process.
#pragma once

#include <sys/types.h>

class ProgramHold {
public:
    // Returns once the process has stopped (SIGSTOP); check holding() before sending input.
    explicit ProgramHold(pid_t pid);
    ~ProgramHold();   // lets it go on (SIGCONT)
    ProgramHold(const ProgramHold&) = delete;
    ProgramHold& operator=(const ProgramHold&) = delete;

    bool holding() const { return holding_; }

private:
    pid_t pid_;
    bool holding_ = false;
};
