/*
 * Maps a paste source to its X selection and fetches the text. Text our own clipboard owner holds
 * is copied at once; otherwise it is requested over the connection, within the byte limit and with
 * the time of FLTK's current event. Both routes end in the same line-end conversion.
 */
#include "platform/fltk/pasted_text.h"

#include "platform/fltk/clipboard.h"
#include "platform/fltk/x_property.h"

#include <FL/x.H>
#include <X11/Xatom.h>

#include <string>

namespace platform {

namespace {

Atom selectionOf(PasteSource source)
{
    switch (source) {
    case PasteSource::Primary:
        return XA_PRIMARY;
    case PasteSource::Clipboard:
        return atom("CLIPBOARD");
    case PasteSource::Drop:
        break;
    }
    return atom("XdndSelection");
}

std::string withoutCarriageReturnsBeforeLineFeeds(std::string text)
{
    std::string::size_type kept = 0;
    for (std::string::size_type i = 0; i < text.size(); ++i) {
        // A CR with no LF after it stays, even as the last byte: "a\r\nb\r" shrinks from 5 bytes
        // to 4.
        if (!(text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n'))
            text[kept++] = text[i];
    }
    text.resize(kept);
    return text;
}

}  // namespace

bool toolkitHoldsSelection(PasteSource source)
{
    const Atom selection = selectionOf(source);
    // Our clipboard owner shares FLTK's connection, so ownership alone cannot tell them apart;
    // having no held text rules ours out.
    return heldByThisConnection(fl_display, selection) && !heldSelectionText(selection);
}

SelectionText readPastedText(PasteSource source, std::size_t mostBytes)
{
    const Atom selection = selectionOf(source);
    SelectionText pasted;
    if (const std::optional<std::string_view> held = heldSelectionText(selection)) {
        // Counted before CRs are dropped: 11 bytes against a limit of 10 is too long even if one
        // would go.
        if (held->size() > mostBytes)
            return {SelectionReadOutcome::TooLong, {}};
        pasted = {SelectionReadOutcome::Read, std::string(*held)};
    } else {
        pasted = readSelectionText(fl_display, selection, fl_event_time, {.mostBytes = mostBytes});
    }
    pasted.utf8 = withoutCarriageReturnsBeforeLineFeeds(std::move(pasted.utf8));
    return pasted;
}

}  // namespace platform
