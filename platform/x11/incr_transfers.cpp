/*
 * Tracks running transfers in two indexes: `transfers` finds one by key, and `byProgress` orders
 * the same keys by when they last moved. Each change updates both, so stalled transfers can be
 * found from the oldest end without a full scan.
 */
#include "platform/x11/incr_transfers.h"

namespace platform {

void IncrTransfers::start(Key key, Atom type, std::shared_ptr<const std::string> data)
{
    // An old transfer under this key must go first, since emplace would keep it and drop the new
    // data.
    end(key);
    const Clock::time_point now = Clock::now();
    transfers.emplace(key, Transfer{type, std::move(data), 0, now});
    byProgress.emplace(now, key);
}

IncrTransfers::Transfer* IncrTransfers::find(Key key)
{
    const auto found = transfers.find(key);
    return found == transfers.end() ? nullptr : &found->second;
}

void IncrTransfers::noteProgress(Key key)
{
    Transfer* transfer = find(key);
    if (transfer == nullptr)
        return;
    // The entry is found by its old time, so it is erased before that time is overwritten.
    byProgress.erase({transfer->lastProgress, key});
    transfer->lastProgress = Clock::now();
    byProgress.emplace(transfer->lastProgress, key);
}

void IncrTransfers::end(Key key)
{
    const auto found = transfers.find(key);
    if (found == transfers.end())
        return;
    byProgress.erase({found->second.lastProgress, key});
    transfers.erase(found);
}

bool IncrTransfers::hasRequestor(Window requestor) const
{
    // Keys sort by requestor first, so the search lands on its first transfer, if it has one.
    const auto first = transfers.lower_bound({requestor, 0});
    return first != transfers.end() && first->first.first == requestor;
}

void IncrTransfers::endAllTo(Window requestor)
{
    auto transfer = transfers.lower_bound({requestor, 0});
    while (transfer != transfers.end() && transfer->first.first == requestor) {
        byProgress.erase({transfer->second.lastProgress, transfer->first});
        transfer = transfers.erase(transfer);
    }
}

std::optional<IncrTransfers::Clock::time_point> IncrTransfers::oldestProgress() const
{
    if (byProgress.empty())
        return std::nullopt;
    return byProgress.begin()->first;
}

std::vector<IncrTransfers::Key> IncrTransfers::idleSince(Clock::time_point time) const
{
    std::vector<Key> idle;
    // Oldest first, stopping at the first later entry; one exactly at `time` counts as idle.
    for (auto entry = byProgress.begin(); entry != byProgress.end() && entry->first <= time; ++entry)
        idle.push_back(entry->second);
    return idle;
}

}  // namespace platform
