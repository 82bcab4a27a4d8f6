// Another program dragging a text onto a window with the XDND protocol (version 5), on a
// connection of its own: it enters, moves to one point, drops if the target accepts, and
// serves the dragged text through the programs' own selection owner (INCR chunks above 64 KB)
// until the target says it has finished.
#pragma once

#include "platform/x11/selection_server.h"
#include "x_client.h"

#include <chrono>
#include <memory>
#include <string>

struct DropResult {
    bool accepted = false;     // the target's status at the point accepted a copy
    bool textAsked = false;    // the target asked for the text, and got it
    bool finished = false;     // the target said the drop is over
};

class DragSource {
public:
    explicit DragSource(const std::string& displayName) : client(displayName) {}

    bool connected() const { return client.connected(); }

    // Drags `text` onto `target` (a window that announces XdndAware) at the screen point
    // (rootX, rootY) and drops it there.
    DropResult drop(Window target, int rootX, int rootY, const std::string& text,
                    std::chrono::milliseconds timeout = std::chrono::seconds(10));

private:
    using Clock = XClient::Clock;

    Atom atom(const char* name) const { return client.atom(name); }
    void send(Window target, const char* message, long second, long third, long fourth, long fifth);
    // The next ClientMessage `message` to our window; serves the text on the way.
    bool awaitMessage(const char* message, XEvent& event, Clock::time_point deadline);

    XClient client;
    std::unique_ptr<platform::SelectionServer> owner;   // of XdndSelection
    bool textAsked = false;
};
