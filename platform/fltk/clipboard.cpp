#include "platform/fltk/clipboard.h"

#include "platform/platform.h"
#include "platform/x11/clipboard_handover.h"

#include <FL/x.H>

#include <memory>
#include <string>

namespace platform {

namespace {

std::unique_ptr<SelectionServer> clipboardOwner;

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
    return clipboardOwner && clipboardOwner->handle(event);
}

void handOverClipboard()
{
    if (clipboardOwner) {
        handOverClipboard(fl_display, *clipboardOwner);
    }
    clipboardOwner.reset();
}

}  // namespace platform
