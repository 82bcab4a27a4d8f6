#include "clipboard_watch.h"

#include <X11/extensions/Xfixes.h>

#include <poll.h>

ClipboardWatch::ClipboardWatch(const std::string& displayName) : display(XOpenDisplay(displayName.c_str()))
{
    int errorBase = 0;
    if (display && !XFixesQueryExtension(display, &eventBase, &errorBase)) {
        XCloseDisplay(display);
        display = nullptr;
    }
    if (!display)
        return;
    XFixesSelectSelectionInput(display, DefaultRootWindow(display), XInternAtom(display, "CLIPBOARD", False),
                               XFixesSetSelectionOwnerNotifyMask | XFixesSelectionWindowDestroyNotifyMask |
                                   XFixesSelectionClientCloseNotifyMask);
    XSync(display, False);
}

ClipboardWatch::~ClipboardWatch()
{
    if (display)
        XCloseDisplay(display);
}

void ClipboardWatch::collect(std::chrono::milliseconds wait)
{
    if (!XPending(display)) {
        pollfd connection{ConnectionNumber(display), POLLIN, 0};
        poll(&connection, 1, static_cast<int>(wait.count()));
    }
    while (XPending(display)) {
        XEvent event;
        XNextEvent(display, &event);
        if (event.type != eventBase + XFixesSelectionNotify)
            continue;
        const auto& notify = reinterpret_cast<const XFixesSelectionNotifyEvent&>(event);
        if (notify.owner == None)
            ++emptied;
        if (notify.subtype == XFixesSetSelectionOwnerNotify && notify.owner != None)
            ++unclaimed;
    }
}

bool ClipboardWatch::awaitTakes(int count, std::chrono::milliseconds timeout)
{
    using Clock = std::chrono::steady_clock;
    const auto deadline = Clock::now() + timeout;
    while (unclaimed < count) {
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now());
        if (left.count() <= 0)
            return false;
        collect(left);
    }
    unclaimed -= count;
    return true;
}

int ClipboardWatch::takesSoFar()
{
    collect(std::chrono::milliseconds(0));
    return unclaimed;
}

int ClipboardWatch::timesEmptied()
{
    collect(std::chrono::milliseconds(0));
    return emptied;
}
