// Watches an X display, as a client of its own, for the top-level window a program maps,
// and tells when it became viewable and which process says it owns it. It only reads:
// it never moves, maps or focuses a window.
#pragma once

#include "x_client.h"

#include <X11/Xlib.h>

#include <chrono>
#include <optional>
#include <string>
#include <sys/types.h>
#include <vector>

struct MappedWindow {
    Window client = 0;
    std::chrono::steady_clock::time_point viewableAt;
    pid_t ownerPid = 0;   // from _NET_WM_PID; 0 when the program does not set it
};

class WindowWatch {
public:
    explicit WindowWatch(const std::string& displayName);

    bool connected() const { return client_.connected(); }
    Display* display() const { return client_.display(); }

    // Forgets the windows seen so far; call it just before starting the program.
    void startWatching();
    // The first window created since startWatching() that is viewable, titled and managed
    // by the window manager (override-redirect popups do not count); nothing after `timeout`.
    std::optional<MappedWindow> waitForMappedWindow(std::chrono::milliseconds timeout);

private:
    void takeEvents();
    std::optional<Window> viewableCandidate() const;

    XClient client_;
    std::vector<Window> candidates_;
};
