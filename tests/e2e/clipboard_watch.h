// Counts how often CLIPBOARD is taken, by any client and the same owner again included,
// through XFixes on a connection of its own; so a test knows that a click has copied
// before it reads, and that it copied exactly once; and whether it was ever left without an
// owner. Watches only; reading is elsewhere.
#pragma once

#include "x_client.h"

#include <chrono>
#include <string>

class ClipboardWatch {
public:
    explicit ClipboardWatch(const std::string& displayName);

    bool connected() const { return client.connected() && eventBase >= 0; }

    // Waits until `count` more takes have been seen since the last call; false, with the
    // takes seen so far counted, when fewer came within `timeout`.
    bool awaitTakes(int count, std::chrono::milliseconds timeout = std::chrono::seconds(5));
    // The takes seen so far and not yet awaited, without waiting.
    int takesSoFar();
    // How often, so far, CLIPBOARD was left with no owner at all: given up, or its owner's
    // window or connection gone with nobody taking over.
    int timesEmptied();

private:
    void collect();   // the events queued so far

    XClient client;
    int eventBase = -1;   // XFixes's first event code; -1 without the extension
    int unclaimed = 0;
    int emptied = 0;
};
