#include "window_watch.h"

#include "window_lookup.h"
#include "x_properties.h"

#include <poll.h>

WindowWatch::WindowWatch(const std::string& displayName) : display_(XOpenDisplay(displayName.c_str()))
{
    if (display_)
        XSelectInput(display_, DefaultRootWindow(display_), SubstructureNotifyMask);
}

WindowWatch::~WindowWatch()
{
    if (display_)
        XCloseDisplay(display_);
}

void WindowWatch::startWatching()
{
    XSync(display_, True);   // drops the events of earlier programs
    candidates_.clear();
}

// New children of the root are the programs' top-level windows; each one's own map and
// the window manager's frame around it both arrive as events that end the wait.
void WindowWatch::takeEvents()
{
    while (XPending(display_)) {
        XEvent event;
        XNextEvent(display_, &event);
        const XCreateWindowEvent& created = event.xcreatewindow;
        if (event.type == CreateNotify && created.parent == DefaultRootWindow(display_) &&
            !created.override_redirect) {
            XSelectInput(display_, created.window, StructureNotifyMask);
            candidates_.push_back(created.window);
        }
    }
}

std::optional<Window> WindowWatch::viewableCandidate() const
{
    for (const Window window : candidates_) {
        XWindowAttributes attributes;
        if (XGetWindowAttributes(display_, window, &attributes) && attributes.map_state == IsViewable &&
            !windowTitle(display_, window).empty())
            return window;
    }
    return std::nullopt;
}

std::optional<MappedWindow> WindowWatch::waitForMappedWindow(std::chrono::milliseconds timeout)
{
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        takeEvents();
        const auto seenAt = std::chrono::steady_clock::now();
        if (const std::optional<Window> window = viewableCandidate()) {
            const std::vector<long> pid = cardinalProperty(display_, *window, "_NET_WM_PID", 1);
            return MappedWindow{*window, seenAt, pid.empty() ? 0 : static_cast<pid_t>(pid[0])};
        }
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - seenAt);
        if (left.count() <= 0)
            return std::nullopt;
        // Once a window exists, look again every millisecond: its map may have happened
        // before we asked to hear of it, and then no further event would wake us.
        const long waitMs = candidates_.empty() ? left.count() : 1;
        pollfd readable{ConnectionNumber(display_), POLLIN, 0};
        poll(&readable, 1, static_cast<int>(waitMs));
    }
}
