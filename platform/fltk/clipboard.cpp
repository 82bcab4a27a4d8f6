#include "platform/fltk/clipboard.h"

#include "platform/fltk/detached_process.h"
#include "platform/fltk/selection_server.h"
#include "platform/platform.h"

#include <FL/Fl.H>
#include <FL/x.H>
#include <X11/Xatom.h>

#include <algorithm>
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

std::unique_ptr<SelectionServer> clipboardOwner;

// The toolkit's timer runs only while a transfer is under way, so an idle loop still sleeps.
void checkStalledTransfers(void*);

void scheduleStallCheck()
{
    Fl::remove_timeout(checkStalledTransfers);
    if (!clipboardOwner) {
        return;
    }
    if (const auto deadline = clipboardOwner->nextStallDeadline()) {
        const std::chrono::duration<double> wait = *deadline - SelectionServer::Clock::now();
        Fl::add_timeout(std::max(wait.count(), 0.0), checkStalledTransfers);
    }
}

void checkStalledTransfers(void*)
{
    clipboardOwner->dropStalledTransfers();
    scheduleStallCheck();
}

Atom clipboardAtom(Display* display)
{
    return XInternAtom(display, "CLIPBOARD", False);
}

bool ownsClipboard()
{
    return XGetSelectionOwner(fl_display, clipboardAtom(fl_display)) == clipboardOwner->window();
}

// The freedesktop clipboard manager handshake: ask the owner of CLIPBOARD_MANAGER to
// SAVE_TARGETS, then serve its requests until it reports whether it kept the text.
bool handToClipboardManager(SelectionServer& owner)
{
    Display* display = fl_display;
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
void startClipboardKeeper(const std::string& text)
{
    int report[2];
    if (pipe2(report, O_CLOEXEC) != 0) {
        return;
    }
    const std::string displayName = DisplayString(fl_display);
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

bool putClipboardText(std::string_view text)
{
    if (fl_display == nullptr) {
        return false;
    }
    if (!clipboardOwner) {
        clipboardOwner = std::make_unique<SelectionServer>(fl_display, clipboardAtom(fl_display));
    }
    return clipboardOwner->take(std::string(text));
}

bool handleClipboardEvent(const XEvent& event)
{
    if (!clipboardOwner || !clipboardOwner->handle(event)) {
        return false;
    }
    scheduleStallCheck();
    return true;
}

void handOverClipboard()
{
    if (clipboardOwner && ownsClipboard() && !handToClipboardManager(*clipboardOwner) && ownsClipboard()) {
        startClipboardKeeper(clipboardOwner->heldText());
    }
    clipboardOwner.reset();
    scheduleStallCheck();
}

}  // namespace platform
