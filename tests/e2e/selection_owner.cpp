// Test program: another client that owns a selection (CLIPBOARD, PRIMARY, ...) with the text
// of a file, served by the plain-Xlib owner the programs share (INCR above 64 KB on Xvfb),
// until SIGUSR1 or until another client takes the selection. Usage: FILE SELECTION [MANNER],
// where MANNER is "latin1-only" (UTF8_STRING and TEXT refused, as old programs do) or
// "vanish-midway" (the process ends once the first INCR chunk is out, as a program that
// crashes). Exit code 0 after serving, 2 when the selection could not be taken, 3 with no
// display.
#include "owner_program.h"
#include "platform/x11/selection_server.h"
#include "platform/x11/x_errors.h"

#include <X11/Xatom.h>

#include <poll.h>
#include <string_view>
#include <unistd.h>

namespace {

void refuse(Display* display, const XSelectionRequestEvent& request)
{
    XEvent notify{};
    notify.xselection = {SelectionNotify, 0, True, display, request.requestor, request.selection,
                         request.target, None, request.time};
    XSendEvent(display, request.requestor, False, NoEventMask, &notify);
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 3 && argc != 4)
        return 64;
    std::string text = textOfFile(argv[1]);
    const std::string_view manner = argc == 4 ? argv[3] : "";
    endOnSigusr1();

    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr)
        return 3;
    platform::installXErrorHandlers("quorvel_selection_owner");
    platform::SelectionServer owner(display, XInternAtom(display, argv[2], False));
    if (!owner.take(std::move(text)))
        return 2;
    XFlush(display);
    const Atom unicodeTargets[] = {XInternAtom(display, "UTF8_STRING", False), XInternAtom(display, "TEXT", False)};
    while (!endRequested && owner.owns()) {
        while (XPending(display) > 0) {
            XEvent event;
            XNextEvent(display, &event);
            const bool unicodeRequest = event.type == SelectionRequest &&
                                        (event.xselectionrequest.target == unicodeTargets[0] ||
                                         event.xselectionrequest.target == unicodeTargets[1]);
            if (manner == "latin1-only" && unicodeRequest && owner.concerns(event)) {
                refuse(display, event.xselectionrequest);
                continue;
            }
            // A requestor's deletion that the owner answers with a chunk.
            const bool chunkSent = event.type == PropertyNotify && event.xproperty.window != owner.window() &&
                                   owner.concerns(event);
            owner.handle(event);
            if (manner == "vanish-midway" && chunkSent) {
                XSync(display, False);
                _exit(0);
            }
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
