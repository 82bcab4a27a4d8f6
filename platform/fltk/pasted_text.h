// What a paste into a text field brings: the text of PRIMARY, CLIPBOARD or a drop, read by
// our own bounded requestor (platform/x11/selection_reader.h) or taken straight from our own
// clipboard owner. FLTK's reading of other clients' selections is never used; a selection
// FLTK itself holds (text selected or copied in one of our fields) FLTK pastes in-process.
#pragma once

#include "platform/x11/selection_reader.h"

#include <cstddef>

namespace platform {

enum class PasteSource { Primary, Clipboard, Drop };

// True when FLTK holds the selection in this process (text selected or copied in one of our
// fields): Fl::paste() then hands the text over at once, with no transfer.
bool toolkitHoldsSelection(PasteSource source);

// The text as FLTK's own paste gives it (CR LF turned into LF); TooLong when it has more
// than `mostBytes` bytes.
SelectionText readPastedText(PasteSource source, std::size_t mostBytes);

}  // namespace platform
