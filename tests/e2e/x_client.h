// A connection of the test's own to its X server, as another program on the desktop holds
// one: an unmapped input-only window of its own (a requestor, owner or drag source needs
// one), atoms by name, and waits for events that end at a deadline. Closed on destruction.
// What the events mean is up to the helper built on it.
#pragma once

#include <X11/Xlib.h>

#include <chrono>
#include <functional>
#include <string>

class XClient {
public:
    using Clock = std::chrono::steady_clock;

    // `windowEvents`: the events the own window selects, such as PropertyChangeMask.
    explicit XClient(const std::string& displayName, long windowEvents = NoEventMask);
    ~XClient();
    XClient(const XClient&) = delete;
    XClient& operator=(const XClient&) = delete;

    bool connected() const { return display_ != nullptr; }
    Display* display() const { return display_; }
    Window window() const { return window_; }
    Window root() const { return DefaultRootWindow(display_); }

    Atom atom(const std::string& name) const;
    std::string atomName(Atom atom) const;   // "None" for None

    // True once an event is queued, waiting for one to arrive; false when none came by `deadline`.
    bool awaitEvent(Clock::time_point deadline) const;
    // The first event `wanted` accepts, queued or arriving by `deadline`; every event before
    // it goes to `passing` (or is dropped without one).
    bool nextEvent(XEvent& event, const std::function<bool(const XEvent&)>& wanted, Clock::time_point deadline,
                   const std::function<void(const XEvent&)>& passing = {}) const;

    // Destroys the own window, as a program that quits does. The connection stays, so no
    // later client is given the same window number.
    void destroyWindow();

private:
    Display* display_ = nullptr;
    Window window_ = None;
};
