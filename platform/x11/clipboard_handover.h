// What becomes of a CLIPBOARD text when the program that owns it ends: it goes to a running
// clipboard manager that really takes the clipboard over (its word alone is not enough), or
// else to a detached process that serves it until someone else takes the clipboard. Plain
// Xlib on the owner's connection; taking the clipboard is SelectionServer's.
#pragma once

#include "platform/x11/selection_server.h"

#include <string>

namespace platform {

// While `display` is still open: if `owner` still holds CLIPBOARD, hands its text over and
// returns once the text is safe (or the hand-over has given up, within a few seconds).
// Empty when the text is safe or was not ours any more; else why it is lost, as one phrase.
std::string handOverClipboard(Display* display, SelectionServer& owner);

}  // namespace platform
