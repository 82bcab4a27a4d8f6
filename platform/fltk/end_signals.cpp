// SIGINT, SIGTERM and SIGHUP end the run as closing the main window does, so that the end
// sequence still hands the copied text over. The handler only notes the signal and wakes
// the toolkit's wait through a pipe; the close request is raised from there. A second
// signal, or one that comes once the end sequence has begun, ends the process at once.
#include "platform/fltk/layer.h"

#include <FL/Fl.H>
#include <FL/Fl_Window.H>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace platform {

namespace {

constexpr int EndSignals[] = {SIGINT, SIGTERM, SIGHUP};

volatile std::sig_atomic_t receivedSignal = 0;
volatile std::sig_atomic_t endSequenceBegun = 0;
int wakeRead = -1;
int wakeWrite = -1;

void onEndSignal(int signal)
{
    if (receivedSignal != 0 || endSequenceBegun != 0)
        _exit(128 + signal);
    receivedSignal = signal;
    if (wakeWrite < 0)
        return;   // the wait it interrupted returns, and the loop notices
    const int savedErrno = errno;
    const char wake = 1;
    [[maybe_unused]] const ssize_t written = write(wakeWrite, &wake, 1);
    errno = savedErrno;
}

// Runs inside the toolkit's wait. A message box showing is dismissed, as its window's close
// button would; with no window open nothing has been copied yet, so the process just ends.
void onWake(FL_SOCKET, void*)
{
    char drained[16];
    while (wakeRead >= 0 && read(wakeRead, drained, sizeof drained) > 0) {
    }
    if (Fl_Window* box = Fl::modal())
        box->hide();
    const int window = firstOpenedWindow();
    if (window < 0)
        _exit(128 + receivedSignal);
    raiseEvent(CloseEvent, window);
}

}  // namespace

void watchEndSignals()
{
    if (wakeWrite >= 0)
        return;
    int wake[2];
    const bool piped = pipe2(wake, O_CLOEXEC | O_NONBLOCK) == 0;
    if (piped) {
        wakeRead = wake[0];
        wakeWrite = wake[1];
        Fl::add_fd(wakeRead, FL_READ, onWake);
    } else {
        std::fprintf(stderr, "quorvel: no pipe to hear SIGINT, SIGTERM and SIGHUP at once (%s); they end the run "
                             "when the program next wakes\n", std::strerror(errno));
    }
    struct sigaction action {};
    action.sa_handler = onEndSignal;
    sigemptyset(&action.sa_mask);
    for (const int signal : EndSignals)
        sigaddset(&action.sa_mask, signal);   // a second one waits until the first is noted
    // Without the pipe the toolkit's wait must not be restarted: its return is the wake-up.
    action.sa_flags = piped ? SA_RESTART : 0;
    for (const int signal : EndSignals)
        sigaction(signal, &action, nullptr);
}

void closeOnUnheardEndSignal()
{
    static bool closeRaised = false;
    if (wakeWrite < 0 && receivedSignal != 0 && !closeRaised) {
        closeRaised = true;
        onWake(-1, nullptr);
    }
}

void endSequenceBegins()
{
    endSequenceBegun = 1;
}

int endingSignal()
{
    return receivedSignal;
}

}  // namespace platform
