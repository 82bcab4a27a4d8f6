/*
 * Keeps one SelectionServer, made at the first copy and dropped at the hand-over. X events reach
 * it through handleClipboardEvent, which then sets the timer again for the nearest stall deadline;
 * the timer drops stalled transfers and sets itself again while any deadline remains.
 */
#include "platform/fltk/clipboard.h"

#include "platform/platform.h"
#include "platform/x11/clipboard_handover.h"

#include <FL/Fl.H>
#include <FL/x.H>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>

namespace platform {

namespace {

std::unique_ptr<SelectionServer> clipboardOwner;

// The toolkit's timer runs only while a transfer is under way, so an idle loop still sleeps.
void checkStalledTransfers(void*);

void scheduleStallCheck()
{
    // Removing the old timer first keeps at most one pending, however many events arrive.
    Fl::remove_timeout(checkStalledTransfers);
    if (!clipboardOwner) {
        return;
    }
    if (const auto deadline = clipboardOwner->nextStallDeadline()) {
        const std::chrono::duration<double> wait = *deadline - SelectionServer::Clock::now();
        // A deadline already past gives a negative wait, which becomes 0 and fires at the next
        // turn of the loop.
        Fl::add_timeout(std::max(wait.count(), 0.0), checkStalledTransfers);
    }
}

void checkStalledTransfers(void*)
{
    // Needs no null check: the owner is reset only in handOverClipboard, which removes this timer
    // straight after.
    clipboardOwner->dropStalledTransfers();
    scheduleStallCheck();
}

}  // namespace

bool putClipboardText(std::string_view text)
{
    if (fl_display == nullptr) {
        return false;
    }
    if (!clipboardOwner) {
        clipboardOwner = std::make_unique<SelectionServer>(fl_display, XInternAtom(fl_display, "CLIPBOARD", False));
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

std::optional<std::string_view> heldSelectionText(Atom selection)
{
    if (!clipboardOwner || XGetSelectionOwner(fl_display, selection) != clipboardOwner->window()) {
        return std::nullopt;
    }
    // The owner keeps the text until its next take, so the view outlives this paste.
    const std::shared_ptr<const std::string> text = clipboardOwner->heldText();
    if (!text) {
        return std::nullopt;
    }
    return std::string_view(*text);
}

void handOverClipboard()
{
    if (clipboardOwner) {
        if (const std::string problem = handOverClipboard(fl_display, *clipboardOwner); !problem.empty()) {
            std::fprintf(stderr, "quorvel: the copied text is lost at exit: %s\n", problem.c_str());
        }
    }
    // The reset comes first, so that scheduleStallCheck finds no owner and removes the timer
    // without setting another.
    clipboardOwner.reset();
    scheduleStallCheck();
}

}  // namespace platform
