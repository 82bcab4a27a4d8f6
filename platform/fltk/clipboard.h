// The program's CLIPBOARD owner on the toolkit's display connection, and what becomes of
// its text when the program ends. The selection protocol and the hand-over are plain Xlib in
// platform/x11/; this layer's event hook and its shutdown are the only callers.
#pragma once

#include <X11/Xlib.h>

#include <optional>
#include <string_view>

namespace platform {

// Serves selection requests to our owner window and INCR progress of its requestors;
// true when the event was ours, and then it is no activity of the program's windows.
bool handleClipboardEvent(const XEvent& event);

// The text we serve while the server still names our owner window the owner of
// `selection`; nothing when another client owns it (or nobody does).
std::optional<std::string_view> heldSelectionText(Atom selection);

// While the display is still open: if we still own CLIPBOARD, hands the text to a running
// clipboard manager, or else to a detached process that serves it until someone else
// takes the clipboard. Returns once the text is safe, or has said on standard error why
// it is lost.
void handOverClipboard();

}  // namespace platform
