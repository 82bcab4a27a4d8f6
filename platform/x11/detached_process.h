// Starts work in a process that no longer belongs to the program: a grandchild in its
// own session, standard streams on /dev/null, no inherited descriptor but one chosen, and
// none of the program's signal handlers.
// The middle child is reaped before returning, so no zombie is left behind. No shell.
#pragma once

#include <cerrno>
#include <climits>
#include <csignal>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace platform {

// The descriptor number under which the kept descriptor reaches the detached work.
inline constexpr int detachedKeptDescriptor = 3;

// Everything else is closed before /dev/null is opened, so that this works in a program
// that has used up its descriptors.
inline void isolateDescriptors(int keptDescriptor)
{
    if (keptDescriptor >= 0 && keptDescriptor != detachedKeptDescriptor) {
        dup2(keptDescriptor, detachedKeptDescriptor);
    }
    const int firstToClose = keptDescriptor >= 0 ? detachedKeptDescriptor + 1 : detachedKeptDescriptor;
    if (close_range(static_cast<unsigned>(firstToClose), UINT_MAX, 0) != 0) {
        for (long descriptor = firstToClose, limit = sysconf(_SC_OPEN_MAX); descriptor < limit; ++descriptor) {
            close(static_cast<int>(descriptor));
        }
    }
    const int devNull = open("/dev/null", O_RDWR);
    for (int standard = 0; standard <= 2; ++standard) {
        if (devNull != standard) {
            dup2(devNull, standard);
        }
    }
    if (devNull > 2) {
        close(devNull);
    }
}

// As exec would: each signal the program catches gets its default action back (the
// program's handlers wake a loop the detached work does not run); ignored ones stay ignored.
inline void restoreDefaultSignalActions()
{
    for (int signal = 1; signal < NSIG; ++signal) {
        struct sigaction current {};
        if (sigaction(signal, nullptr, &current) == 0 && current.sa_handler != SIG_DFL && current.sa_handler != SIG_IGN)
            std::signal(signal, SIG_DFL);
    }
}

// Runs `work` in the detached grandchild, which ends when `work` returns. Pass -1 as
// `keptDescriptor` to keep none. False when the process could not be started.
template <typename Work>
bool runDetached(Work&& work, int keptDescriptor = -1)
{
    const pid_t middle = fork();
    if (middle < 0) {
        return false;
    }
    if (middle == 0) {
        const pid_t worker = fork();
        if (worker == 0) {
            setsid();
            restoreDefaultSignalActions();
            isolateDescriptors(keptDescriptor);
            work();
            _exit(0);
        }
        _exit(worker < 0 ? 1 : 0);
    }
    int status = 0;
    while (waitpid(middle, &status, 0) < 0 && errno == EINTR) {
    }
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace platform
