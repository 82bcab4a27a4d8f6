/*
 * Subscribes to CLIPBOARD owner changes through XFixes and lets collect() turn the queued events
 * into two tallies, one of takes and one of times without an owner. awaitTakes() spends the takes
 * it waited for.
 */
#include "clipboard_watch.h"

#include <X11/extensions/Xfixes.h>

ClipboardWatch::ClipboardWatch(const std::string& displayName) : client(displayName)
{
    int errorBase = 0;
    if (!client.connected() || !XFixesQueryExtension(client.display(), &eventBase, &errorBase)) {
        eventBase = -1;
        return;
    }
    XFixesSelectSelectionInput(client.display(), client.root(), client.atom("CLIPBOARD"),
                               XFixesSetSelectionOwnerNotifyMask | XFixesSelectionWindowDestroyNotifyMask |
                                   XFixesSelectionClientCloseNotifyMask);
    // The round trip makes the server act on the selection before the constructor returns, so
    // later takes are not missed.
    XSync(client.display(), False);
}

void ClipboardWatch::collect()
{
    Display* display = client.display();
    while (XPending(display)) {
        XEvent event;
        XNextEvent(display, &event);
        if (event.type != eventBase + XFixesSelectionNotify)
            continue;
        const auto& notify = reinterpret_cast<const XFixesSelectionNotifyEvent&>(event);
        // A missing owner counts as emptied whatever the subtype; giving the clipboard up is
        // therefore never a take.
        if (notify.owner == None)
            ++emptied;
        if (notify.subtype == XFixesSetSelectionOwnerNotify && notify.owner != None)
            ++unclaimed;
    }
}

bool ClipboardWatch::awaitTakes(int count, std::chrono::milliseconds timeout)
{
    const auto deadline = XClient::Clock::now() + timeout;
    while (unclaimed < count) {
        if (!client.awaitEvent(deadline))
            return false;
        collect();
    }
    // Surplus takes stay for the next call: with 3 unclaimed and a count of 1, 2 remain.
    unclaimed -= count;
    return true;
}

int ClipboardWatch::takesSoFar()
{
    collect();
    return unclaimed;
}

int ClipboardWatch::timesEmptied()
{
    collect();
    return emptied;
}
