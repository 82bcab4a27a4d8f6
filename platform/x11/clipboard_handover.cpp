#include "platform/x11/clipboard_handover.h"

#include "platform/x11/detached_process.h"

#include <X11/Xatom.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unistd.h>

namespace platform {

namespace {

constexpr std::chrono::milliseconds handOverTimeout{2000};
// How long a manager that said it kept the text has to take the clipboard before the keeper
// does it instead: some answer SAVE_TARGETS with success and then serve nothing.
constexpr std::chrono::milliseconds managerTakeOverTimeout{500};

Atom clipboardAtom(Display* display)
{
    return XInternAtom(display, "CLIPBOARD", False);
}

bool ownsClipboard(Display* display, const SelectionServer& owner)
{
    return XGetSelectionOwner(display, clipboardAtom(display)) == owner.window();
}

bool someoneElseOwnsClipboard(Display* display, const SelectionServer& owner)
{
    const Window current = XGetSelectionOwner(display, clipboardAtom(display));
    return current != None && current != owner.window();
}

// The server's word that someone took CLIPBOARD from `owner` (a forged one is no concern of it).
std::function<bool(const XEvent&)> isClearOf(const SelectionServer& owner)
{
    return [&owner](const XEvent& event) { return event.type == SelectionClear && owner.concerns(event); };
}

// Serves `owner`'s requests until `done` accepts an event (which it then gets) or the time is up.
bool serveUntil(Display* display, SelectionServer& owner, const std::function<bool(const XEvent&)>& done,
                std::chrono::milliseconds timeout)
{
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    XEvent event;
    while (takeEvent(
        display, event, [&](const XEvent& candidate) { return done(candidate) || owner.concerns(candidate); },
        std::chrono::ceil<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now()))) {
        const bool finished = done(event);
        owner.handle(event);
        if (finished) {
            return true;
        }
    }
    return false;
}

// The freedesktop clipboard manager handshake: ask the owner of CLIPBOARD_MANAGER to
// SAVE_TARGETS and serve its requests until it answers. Its word is not taken for it: the
// text counts as kept once another client really owns CLIPBOARD.
bool handToClipboardManager(Display* display, SelectionServer& owner)
{
    const Atom manager = XInternAtom(display, "CLIPBOARD_MANAGER", False);
    if (XGetSelectionOwner(display, manager) == None) {
        return false;
    }
    const Atom saveTargets = XInternAtom(display, "SAVE_TARGETS", False);
    const Atom targetsToSave = XInternAtom(display, "_QUORVEL_SAVE_TARGETS", False);
    const Atom textTargets[] = {XInternAtom(display, "UTF8_STRING", False), XA_STRING};
    XChangeProperty(display, owner.window(), targetsToSave, XA_ATOM, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(textTargets), std::size(textTargets));
    XConvertSelection(display, manager, saveTargets, targetsToSave, owner.window(),
                      serverTime(display, owner.window()));

    bool saved = false;
    const auto isManagerReply = [&](const XEvent& event) {
        return event.type == SelectionNotify && event.xselection.requestor == owner.window() &&
               event.xselection.selection == manager && event.xselection.target == saveTargets;
    };
    const auto noteReply = [&](const XEvent& event) {
        saved = isManagerReply(event) && event.xselection.property != None;
        return isManagerReply(event);
    };
    if (!serveUntil(display, owner, noteReply, handOverTimeout) || !saved) {
        return false;
    }
    if (owner.owns()) {
        serveUntil(display, owner, isClearOf(owner), managerTakeOverTimeout);
    }
    return someoneElseOwnsClipboard(display, owner);
}
// Runs in the detached keeper, on a connection of its own: the program's is about to close.
[[noreturn]] void keepClipboard(const std::string& displayName, std::shared_ptr<const std::string> text)
{
    XSetIOErrorHandler([](Display*) -> int { _exit(0); });
    Display* display = XOpenDisplay(displayName.c_str());
    if (display == nullptr) {
        _exit(0);
    }
    SelectionServer keeper(display, clipboardAtom(display));
    keeper.take(std::move(text));
    while (keeper.owns()) {
        XEvent event;
        const std::optional<SelectionServer::Clock::time_point> deadline = keeper.nextStallDeadline();
        if (!deadline) {
            XNextEvent(display, &event);
            keeper.handle(event);
            continue;
        }
        const auto untilDeadline =
            std::chrono::ceil<std::chrono::milliseconds>(*deadline - SelectionServer::Clock::now());
        if (takeEvent(display, event, [](const XEvent&) { return true; }, untilDeadline)) {
            keeper.handle(event);
        }
        keeper.dropStalledTransfers();
    }
    _exit(0);
}

// The keeper takes CLIPBOARD from us while we still own it, so that it is never empty
// between our connection closing and the keeper taking over; the server's SelectionClear
// says it has. Meanwhile we go on serving. No descriptor is needed for this, where a pipe
// to the keeper would fail the hand-over in a program that has used up its descriptors.
std::string startClipboardKeeper(Display* display, SelectionServer& owner)
{
    const std::string displayName = DisplayString(display);
    const std::shared_ptr<const std::string> text = owner.heldText();
    if (!runDetached([&] { keepClipboard(displayName, text); })) {
        return "the process that would keep it could not be started";
    }
    serveUntil(display, owner, isClearOf(owner), handOverTimeout);
    return someoneElseOwnsClipboard(display, owner) ? "" : "the process that would keep it did not take the clipboard";
}

}  // namespace

std::string handOverClipboard(Display* display, SelectionServer& owner)
{
    if (!ownsClipboard(display, owner) || handToClipboardManager(display, owner) || !ownsClipboard(display, owner)) {
        return "";
    }
    return startClipboardKeeper(display, owner);
}

}  // namespace platform
