/*
 * Turns the first watched signal into a stored number and a byte in a pipe, all kept in globals
 * because a handler is given no object.
 */
#include "convert/signal_watch.h"

#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace {

constexpr int WatchedSignals[] = {SIGINT, SIGTERM, SIGHUP};

volatile std::sig_atomic_t firstSignal = 0;
int wakeRead = -1;
int wakeWrite = -1;

// Async-signal-safe: a flag and one byte down a pipe.
void onSignal(int signalNumber)
{
    if (firstSignal != 0)
        _exit(128 + signalNumber);
    firstSignal = signalNumber;
    const char wake = 1;
    [[maybe_unused]] const ssize_t written = write(wakeWrite, &wake, 1);
}

}  // namespace

void SignalWatch::start()
{
    if (wakeRead >= 0)
        return;
    int ends[2];
    if (pipe2(ends, O_CLOEXEC | O_NONBLOCK) != 0)
        return;
    wakeRead = ends[0];
    wakeWrite = ends[1];
    struct sigaction action {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    // Blocks the other watched signals while the handler runs, so that none can come between its
    // test of firstSignal and the store.
    for (int signalNumber : WatchedSignals)
        sigaddset(&action.sa_mask, signalNumber);
    action.sa_flags = SA_RESTART;
    for (int signalNumber : WatchedSignals)
        sigaction(signalNumber, &action, nullptr);
}

SignalWatch::~SignalWatch()
{
    if (wakeRead < 0)
        return;
    // The default actions return before the pipe closes, so that onSignal never writes to a closed
    // or reused descriptor.
    for (int signalNumber : WatchedSignals)
        signal(signalNumber, SIG_DFL);
    close(wakeRead);
    close(wakeWrite);
    wakeRead = wakeWrite = -1;
}

int SignalWatch::descriptor() const
{
    return wakeRead;
}

int SignalWatch::received() const
{
    return firstSignal;
}
