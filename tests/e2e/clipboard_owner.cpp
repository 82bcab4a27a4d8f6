// Test program: puts the text of a file on the clipboard through the program's platform
// layer and serves it from the event loop until SIGUSR1, then shuts down as the program
// does. Exit code 0 when the clipboard was taken, 2 when it could not be, 3 with no
// display. An X error that the clipboard code did not expect is reported on standard error
// by the program's own handler.
#include "platform/platform.h"

#include <csignal>
#include <fstream>
#include <iterator>
#include <string>
#include <time.h>
#include <unistd.h>

namespace {

volatile std::sig_atomic_t endRequested = 0;

void requestEnd(int)
{
    endRequested = 1;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2)
        return 64;
    std::ifstream file(argv[1], std::ios::binary);
    const std::string text{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    std::signal(SIGUSR1, requestEnd);

    if (!platform::openDisplay())
        return 3;
    const bool taken = platform::putClipboardText(text);
    const timespec pause{0, 1'000'000};
    while (taken && !endRequested) {
        if (platform::pollEvent().code == platform::NoEvent)
            nanosleep(&pause, nullptr);
    }
    platform::closeServices();
    return taken ? 0 : 2;
}
