// SIGINT, SIGTERM and SIGHUP end the run as closing the main window does, so that the end
// sequence still hands the copied text over. The handler only notes the signal and wakes
// the toolkit's wait through a pipe; the close request is raised from there. A second
// signal, or one that comes once the end sequence has begun, ends the process at once.
#include "platform/fltk/layer.h"

#include <FL/Fl.H>
#include <FL/Fl_Window.H>

#include <cerrno>
#include <csignal>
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
    while (read(wakeRead, drained, sizeof drained) > 0) {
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
    int wake[2];
    if (wakeWrite >= 0 || pipe2(wake, O_CLOEXEC | O_NONBLOCK) != 0)
        return;
    wakeRead = wake[0];
    wakeWrite = wake[1];
    Fl::add_fd(wakeRead, FL_READ, onWake);
    struct sigaction action {};
    action.sa_handler = onEndSignal;
    sigemptyset(&action.sa_mask);
    for (const int signal : EndSignals)
        sigaddset(&action.sa_mask, signal);   // a second one waits until the first is noted
    action.sa_flags = SA_RESTART;
    for (const int signal : EndSignals)
        sigaction(signal, &action, nullptr);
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
