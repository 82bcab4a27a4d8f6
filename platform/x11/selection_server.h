// The owner side of one X selection holding one UTF-8 text, on plain Xlib: answers
// requests (each within a bound on what it may cost, large texts in INCR chunks, several
// transfers at once, each dropped once its requestor has read nothing for a while) and
// notices losing ownership, from the server only. It knows nothing of the toolkit and reads
// no events of its own accord: whoever runs the connection hands it each event through
// handle(). Errors from requestors that vanish meanwhile are expected through x_errors.h.
#pragma once

#include "platform/x11/incr_transfers.h"

#include <X11/Xlib.h>

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace platform {

class SelectionServer {
public:
    using Clock = std::chrono::steady_clock;

    // An INCR transfer whose requestor has read no chunk for this long is dropped, and the
    // text it holds with it.
    static constexpr std::chrono::seconds StalledTransferTimeout{10};

    // What one request may cost: a MULTIPLE pair past either bound is answered as failed, so
    // that a flood of pairs neither grows the X server nor keeps other readers waiting. Bytes
    // are those set in the requestor's properties, the pair list written back included.
    static constexpr std::size_t MostPairsPerRequest = 1024;      // a reader asks one pair a target; we offer 6
    static constexpr std::size_t MostBytesPerRequest = 1 << 20;   // 16 whole chunks: every form of the text, twice over

    // Creates the private window that owns `selection` on `display`. The window lives as
    // long as the connection; nothing is sent to the server when this object goes away.
    SelectionServer(Display* display, Atom selection);

    // Owns the selection with `text` from a fresh server timestamp on; true when the
    // server then names our window as the owner.
    bool take(std::string text);
    bool take(std::shared_ptr<const std::string> text);   // shares the text, copies nothing
    bool owns() const { return owned; }
    Window window() const { return ownerWindow; }
    std::shared_ptr<const std::string> heldText() const { return text; }   // after a successful take()

    // True for an event that belongs to this server (a request to our window, losing the
    // selection, a property of our window, a requestor's progress or end during INCR);
    // handle() then acts on it.
    bool concerns(const XEvent& event) const;
    bool handle(const XEvent& event);

    // When the next transfer would count as stalled; nothing while no transfer is under way.
    // Whoever runs the connection calls dropStalledTransfers() then.
    std::optional<Clock::time_point> nextStallDeadline() const;
    void dropStalledTransfers();

private:
    void answerRequest(const XSelectionRequestEvent& request);
    // The bytes the answer set, or nothing when refused or when it would have set more than `mostBytes`.
    std::optional<std::size_t> answer(Window requestor, Atom target, Atom property, std::size_t mostBytes);
    bool answerMultiple(Window requestor, Atom property);
    std::optional<std::vector<long>> readPairList(Window requestor, Atom property, Atom& type);
    std::optional<std::size_t> setWords(Window requestor, Atom property, Atom type, std::span<const long> words,
                                        std::size_t mostBytes);
    std::optional<std::size_t> sendData(Window requestor, Atom property, Atom type,
                                        std::shared_ptr<const std::string> data, std::size_t mostBytes);
    bool sendNextChunk(IncrTransfers::Key key, IncrTransfers::Transfer& transfer);   // true once the end was sent
    void endTransfer(IncrTransfers::Key key);
    bool watchRequestor(Window requestor);
    void dropTransfersTo(Window requestor, bool requestorExists);
    void dropVanishedRequestors();

    struct Atoms {
        Atom targets, multiple, timestamp, utf8String, text, incr, atomPair;
    };

    Display* display = nullptr;
    Atom selection = None;
    Atoms atoms{};
    Window ownerWindow = None;
    bool owned = false;
    Time ownedSince = CurrentTime;
    std::shared_ptr<const std::string> text;
    std::shared_ptr<const std::string> latin1Text;
    std::size_t chunkSize = 0;
    IncrTransfers transfers;
    std::map<Window, long> requestorMasks;   // each watched requestor's event mask before we watched it
};

// A server timestamp, from a zero-length append to a property of `window` (which selects
// PropertyChangeMask) and the PropertyNotify it causes; CurrentTime if none came.
Time serverTime(Display* display, Window window);

// Takes the first event, queued or arriving, that `wanted` accepts, and leaves all others
// queued for their owners; false when `timeout` passes first.
bool takeEvent(Display* display, XEvent& event, const std::function<bool(const XEvent&)>& wanted,
               std::chrono::milliseconds timeout);

}  // namespace platform
