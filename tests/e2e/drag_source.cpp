#include "drag_source.h"

#include <poll.h>

DragSource::DragSource(const std::string& displayName) : display(XOpenDisplay(displayName.c_str()))
{
    if (display)
        ownWindow = XCreateWindow(display, DefaultRootWindow(display), 0, 0, 1, 1, 0, CopyFromParent, InputOnly,
                                  CopyFromParent, 0, nullptr);
}

DragSource::~DragSource()
{
    if (display)
        XCloseDisplay(display);
}

void DragSource::send(Window target, const char* message, long second, long third, long fourth, long fifth)
{
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = target;
    event.xclient.message_type = atom(message);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(ownWindow);
    event.xclient.data.l[1] = second;
    event.xclient.data.l[2] = third;
    event.xclient.data.l[3] = fourth;
    event.xclient.data.l[4] = fifth;
    XSendEvent(display, target, False, NoEventMask, &event);
    XFlush(display);
}

bool DragSource::awaitMessage(const char* message, XEvent& event, Clock::time_point deadline)
{
    const Atom wanted = atom(message);
    for (;;) {
        while (XPending(display) > 0) {
            XNextEvent(display, &event);
            if (event.type == SelectionRequest && event.xselectionrequest.target == atom("UTF8_STRING"))
                textAsked = true;
            if (owner->concerns(event))
                owner->handle(event);
            else if (event.type == ClientMessage && event.xclient.message_type == wanted)
                return true;
        }
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (left <= 0)
            return false;
        pollfd connection{ConnectionNumber(display), POLLIN, 0};
        poll(&connection, 1, static_cast<int>(left));
    }
}

DropResult DragSource::drop(Window target, int rootX, int rootY, const std::string& dragged,
                            std::chrono::milliseconds timeout)
{
    const auto deadline = Clock::now() + timeout;
    textAsked = false;
    DropResult result;
    owner = std::make_unique<platform::SelectionServer>(display, atom("XdndSelection"));
    if (!owner->take(dragged))
        return result;
    constexpr long Version = 5;
    send(target, "XdndEnter", Version << 24, static_cast<long>(atom("UTF8_STRING")),
         static_cast<long>(atom("text/plain;charset=utf-8")), None);
    send(target, "XdndPosition", 0, (static_cast<long>(rootX) << 16) | rootY, CurrentTime,
         static_cast<long>(atom("XdndActionCopy")));
    XEvent status;
    if (!awaitMessage("XdndStatus", status, deadline))
        return result;
    result.accepted = (status.xclient.data.l[1] & 1) != 0;
    if (!result.accepted) {
        send(target, "XdndLeave", 0, 0, 0, 0);
        return result;
    }
    send(target, "XdndDrop", 0, CurrentTime, 0, 0);
    XEvent finished;
    result.finished = awaitMessage("XdndFinished", finished, deadline);
    result.textAsked = textAsked;
    return result;
}
