// The requestor side of an X selection on plain Xlib: reads the text another client holds,
// as UTF8_STRING or else STRING (turned into UTF-8), in one property or in INCR chunks.
// Each read is bounded in size and time and uses a window of its own, so an owner that
// stalls, vanishes or answers late can neither hang the caller nor reach a later read.
// It blocks while it reads and serves no requests, so it never asks an owner on the same
// connection, which could not answer: that text must be taken where it is held.
#pragma once

#include <X11/Xlib.h>

#include <chrono>
#include <cstddef>
#include <string>

namespace platform {

struct SelectionReadLimits {
    std::size_t mostBytes = 0;                       // bytes as they come; a longer text is not read
    std::chrono::milliseconds stallTimeout{2000};    // longest wait for the owner's next step
    std::chrono::milliseconds wholeTimeout{5000};    // longest time for the whole read
};

enum class SelectionReadOutcome {
    Read,
    NoOwner,
    HeldHere,      // by a window of this same connection
    Refused,       // the owner offers neither UTF8_STRING nor STRING
    TooLong,       // more than SelectionReadLimits::mostBytes
    TimedOut,      // the owner stalled or took too long, or vanished halfway
};

struct SelectionText {
    SelectionReadOutcome outcome = SelectionReadOutcome::NoOwner;
    std::string utf8;   // the text when Read, else empty
};

// True when a window of this connection owns `selection`.
bool heldByThisConnection(Display* display, Atom selection);

// Reads `selection` as of the server time `time` (the event that asked for it).
SelectionText readSelectionText(Display* display, Atom selection, Time time, const SelectionReadLimits& limits);

}  // namespace platform
