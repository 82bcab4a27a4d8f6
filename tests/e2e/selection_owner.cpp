// Test program: another client that owns a selection (CLIPBOARD, PRIMARY, ...) with the text
// of a file, served by the plain-Xlib owner the programs share (INCR above 64 KB on Xvfb),
// until SIGUSR1 or until another client takes the selection. Usage: FILE SELECTION.
// Exit code 0 after serving, 2 when the selection could not be taken, 3 with no display.
#include "owner_program.h"
#include "platform/x11/selection_server.h"
#include "platform/x11/x_errors.h"

#include <poll.h>

int main(int argc, char** argv)
{
    if (argc != 3)
        return 64;
    std::string text = textOfFile(argv[1]);
    endOnSigusr1();

    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr)
        return 3;
    platform::installXErrorHandlers("quorvel_selection_owner");
    platform::SelectionServer owner(display, XInternAtom(display, argv[2], False));
    if (!owner.take(std::move(text)))
        return 2;
    XFlush(display);
    while (!endRequested && owner.owns()) {
        while (XPending(display) > 0) {
            XEvent event;
            XNextEvent(display, &event);
            owner.handle(event);
        }
        owner.dropStalledTransfers();
        // Its flush may have read events in: sleep only when none is waiting.
        if (XPending(display) == 0) {
            pollfd connection{ConnectionNumber(display), POLLIN, 0};
            poll(&connection, 1, 100);   // also how soon SIGUSR1 is seen when no event comes
        }
    }
    XCloseDisplay(display);
    return 0;
}
