#include "window_watch.h"

#include "window_lookup.h"
#include "x_properties.h"

#include <algorithm>

WindowWatch::WindowWatch(const std::string& displayName) : client_(displayName)
{
    if (client_.connected())
        XSelectInput(display(), client_.root(), SubstructureNotifyMask);
}

void WindowWatch::startWatching()
{
    XSync(display(), True);   // drops the events of earlier programs
    candidates_.clear();
}

// New children of the root are the programs' top-level windows; each one's own map and
// the window manager's frame around it both arrive as events that end the wait.
void WindowWatch::takeEvents()
{
    while (XPending(display())) {
        XEvent event;
        XNextEvent(display(), &event);
        const XCreateWindowEvent& created = event.xcreatewindow;
        if (event.type == CreateNotify && created.parent == client_.root() && !created.override_redirect) {
            XSelectInput(display(), created.window, StructureNotifyMask);
            candidates_.push_back(created.window);
        }
    }
}

std::optional<Window> WindowWatch::viewableCandidate() const
{
    for (const Window window : candidates_) {
        XWindowAttributes attributes;
        if (XGetWindowAttributes(display(), window, &attributes) && attributes.map_state == IsViewable &&
            !windowTitle(display(), window).empty())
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
            const std::vector<long> pid = cardinalProperty(display(), *window, "_NET_WM_PID", 1);
            return MappedWindow{*window, seenAt, pid.empty() ? 0 : static_cast<pid_t>(pid[0])};
        }
        if (seenAt >= deadline)
            return std::nullopt;
        // Once a window exists, look again every millisecond: its map may have happened
        // before we asked to hear of it, and then no further event would wake us.
        client_.awaitEvent(candidates_.empty() ? deadline : std::min(deadline, seenAt + std::chrono::milliseconds(1)));
    }
}
