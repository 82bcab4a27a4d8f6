// Test program: puts the text of a file on the clipboard through the program's platform
// layer and serves it from the event loop until SIGUSR1, then shuts down as the program
// does. Exit code 0 when the clipboard was taken, 2 when it could not be, 3 with no
// display. An X error that the clipboard code did not expect is reported on standard error
// by the program's own handler.
#include "owner_program.h"
#include "platform/platform.h"

#include <time.h>
#include <unistd.h>

int main(int argc, char** argv)
{
    if (argc != 2)
        return 64;
    const std::string text = textOfFile(argv[1]);
    endOnSigusr1();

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
