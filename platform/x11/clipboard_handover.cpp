#include "platform/x11/clipboard_handover.h"

#include "platform/x11/detached_process.h"

#include <X11/Xatom.h>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <memory>
#include <optional>
#include <poll.h>
#include <string>
#include <unistd.h>

namespace platform {

namespace {

constexpr std::chrono::milliseconds handOverTimeout{2000};

Atom clipboardAtom(Display* display)
{
    return XInternAtom(display, "CLIPBOARD", False);
}

bool ownsClipboard(Display* display, const SelectionServer& owner)
{
    return XGetSelectionOwner(display, clipboardAtom(display)) == owner.window();
}

// The freedesktop clipboard manager handshake: ask the owner of CLIPBOARD_MANAGER to
// SAVE_TARGETS, then serve its requests until it reports whether it kept the text.
bool handToClipboardManager(Display* display, SelectionServer& owner)
{
    const Atom manager = XInternAtom(display, "CLIPBOARD_MANAGER", False);
    if (XGetSelectionOwner(display, manager) == None) {
        return false;
    }
    const Atom targetsToSave = XInternAtom(display, "_QUORVEL_SAVE_TARGETS", False);
    const Atom textTargets[] = {XInternAtom(display, "UTF8_STRING", False), XA_STRING};
    XChangeProperty(display, owner.window(), targetsToSave, XA_ATOM, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(textTargets), std::size(textTargets));
    XConvertSelection(display, manager, XInternAtom(display, "SAVE_TARGETS", False), targetsToSave, owner.window(),
                      serverTime(display, owner.window()));

    const auto isManagerReply = [&](const XEvent& event) {
        return event.type == SelectionNotify && event.xselection.requestor == owner.window() &&
               event.xselection.selection == manager;
    };
    const auto deadline = std::chrono::steady_clock::now() + handOverTimeout;
    XEvent event;
    while (takeEvent(
        display, event, [&](const XEvent& candidate) { return isManagerReply(candidate) || owner.concerns(candidate); },
        std::chrono::ceil<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now()))) {
        if (isManagerReply(event)) {
            return event.xselection.property != None;
        }
        owner.handle(event);
    }
    return false;
}

// Runs in the detached keeper, on a connection of its own: the program's is about to close.
[[noreturn]] void keepClipboard(const std::string& displayName, const std::string& text, int reportDescriptor)
{
    signal(SIGPIPE, SIG_IGN);   // a late word to a parent that stopped waiting must not end us
    XSetIOErrorHandler([](Display*) -> int { _exit(0); });
    Display* display = XOpenDisplay(displayName.c_str());
    std::unique_ptr<SelectionServer> keeper;
    if (display != nullptr) {
        keeper = std::make_unique<SelectionServer>(display, clipboardAtom(display));
    }
    const bool owned = keeper && keeper->take(text);
    const char word = owned ? '1' : '0';
    [[maybe_unused]] const ssize_t reported = write(reportDescriptor, &word, 1);
    close(reportDescriptor);
    while (owned && keeper->owns()) {
        XEvent event;
        const std::optional<SelectionServer::Clock::time_point> deadline = keeper->nextStallDeadline();
        if (!deadline) {
            XNextEvent(display, &event);
            keeper->handle(event);
            continue;
        }
        const auto untilDeadline =
            std::chrono::ceil<std::chrono::milliseconds>(*deadline - SelectionServer::Clock::now());
        if (takeEvent(display, event, [](const XEvent&) { return true; }, untilDeadline)) {
            keeper->handle(event);
        }
        keeper->dropStalledTransfers();
    }
    _exit(0);
}

// Waits, bounded, for the keeper's word that it owns the clipboard, so that the clipboard
// is never empty between our connection closing and the keeper taking over.
void startClipboardKeeper(Display* display, const std::string& text)
{
    int report[2];
    if (pipe2(report, O_CLOEXEC) != 0) {
        return;
    }
    const std::string displayName = DisplayString(display);
    const bool started =
        runDetached([&] { keepClipboard(displayName, text, detachedKeptDescriptor); }, report[1]);
    close(report[1]);
    if (started) {
        pollfd word{report[0], POLLIN, 0};
        while (poll(&word, 1, static_cast<int>(handOverTimeout.count())) < 0 && errno == EINTR) {
        }
    }
    close(report[0]);
}

}  // namespace

void handOverClipboard(Display* display, SelectionServer& owner)
{
    if (ownsClipboard(display, owner) && !handToClipboardManager(display, owner) && ownsClipboard(display, owner)) {
        startClipboardKeeper(display, owner.heldText());
    }
}

}  // namespace platform
