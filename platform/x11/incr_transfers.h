// The INCR transfers under way from one selection owner: found by requestor and property,
// and ordered by when each last made progress, so that neither a request nor the stall
// check walks every transfer. Bookkeeping only: it sends nothing to the server.
#pragma once

#include <X11/Xlib.h>

#include <chrono>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace platform {

class IncrTransfers {
public:
    using Clock = std::chrono::steady_clock;
    using Key = std::pair<Window, Atom>;   // requestor and property

    struct Transfer {
        Atom type = None;
        std::shared_ptr<const std::string> data;
        std::size_t sent = 0;
        Clock::time_point lastProgress;
    };

    // Starts a transfer, replacing one to the same requestor and property.
    void start(Key key, Atom type, std::shared_ptr<const std::string> data);
    Transfer* find(Key key);
    bool contains(Key key) const { return transfers.count(key) != 0; }
    void noteProgress(Key key);
    void end(Key key);
    bool hasRequestor(Window requestor) const;
    void endAllTo(Window requestor);

    // When the transfer that made progress longest ago last did; nothing while none runs.
    std::optional<Clock::time_point> oldestProgress() const;
    // The transfers whose last progress came at or before `time`.
    std::vector<Key> idleSince(Clock::time_point time) const;

private:
    std::map<Key, Transfer> transfers;
    std::set<std::pair<Clock::time_point, Key>> byProgress;
};

}  // namespace platform
