/*
 * Plays the source's side of a drag as one blocking call. drop() takes the selection first, then
 * sends each step and waits for the target's answer, with one deadline for the whole exchange.
 * While it waits, awaitMessage() also feeds the selection owner, since the target asks for the
 * text before it reports the end. The owner must therefore exist before the first wait.
 */
#include "drag_source.h"

void DragSource::send(Window target, const char* message, long second, long third, long fourth, long fifth)
{
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = target;
    event.xclient.message_type = atom(message);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(client.window());
    event.xclient.data.l[1] = second;
    event.xclient.data.l[2] = third;
    event.xclient.data.l[3] = fourth;
    event.xclient.data.l[4] = fifth;
    XSendEvent(client.display(), target, False, NoEventMask, &event);
    XFlush(client.display());
}

bool DragSource::awaitMessage(const char* message, XEvent& event, Clock::time_point deadline)
{
    const Atom wanted = atom(message);
    const Atom utf8 = atom("UTF8_STRING");
    return client.nextEvent(
        event,
        [&](const XEvent& candidate) {
            // Events for the selection owner never count as the awaited message, so they are left
            // for it to handle.
            return !owner->concerns(candidate) && candidate.type == ClientMessage &&
                   candidate.xclient.message_type == wanted;
        },
        deadline,
        [&](const XEvent& passing) {
            // Only a request for UTF8_STRING sets the flag; one for another target, such as a list
            // of the formats, does not.
            if (passing.type == SelectionRequest && passing.xselectionrequest.target == utf8)
                textAsked = true;
            if (owner->concerns(passing))
                owner->handle(passing);
        });
}

DropResult DragSource::drop(Window target, int rootX, int rootY, const std::string& dragged,
                            std::chrono::milliseconds timeout)
{
    const auto deadline = Clock::now() + timeout;
    textAsked = false;
    DropResult result;
    owner = std::make_unique<platform::SelectionServer>(client.display(), atom("XdndSelection"));
    if (!owner->take(dragged))
        return result;
    constexpr long Version = 5;
    // The protocol version travels in the top byte: 5 << 24 is 0x05000000.
    send(target, "XdndEnter", Version << 24, static_cast<long>(atom("UTF8_STRING")),
         static_cast<long>(atom("text/plain;charset=utf-8")), None);
    // Both coordinates share one value, x in the upper 16 bits: (100, 50) becomes 6553650.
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
