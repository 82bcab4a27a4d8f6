#include "platform/x11/selection_reader.h"

#include "platform/x11/selection_server.h"

#include <X11/Xatom.h>
#include <X11/Xlib-xcb.h>

#include <algorithm>
#include <functional>
#include <optional>

namespace platform {

namespace {

using Clock = std::chrono::steady_clock;

// Every resource a client creates carries the base the server gave its connection.
bool isOfThisConnection(Display* display, Window window)
{
    const xcb_setup_t* setup = xcb_get_setup(XGetXCBConnection(display));
    return window != None && (window & ~setup->resource_id_mask) == setup->resource_id_base;
}

// ISO 8859-1 is the first 256 code points, so each byte is one character.
std::string latin1ToUtf8(const std::string& latin1)
{
    std::string utf8;
    utf8.reserve(latin1.size());
    for (const char byte : latin1) {
        const auto code = static_cast<unsigned char>(byte);
        if (code < 0x80) {
            utf8 += byte;
        } else {
            utf8 += static_cast<char>(0xC0 | (code >> 6));
            utf8 += static_cast<char>(0x80 | (code & 0x3F));
        }
    }
    return utf8;
}

// An unmapped window of the read's own that takes the reply. Every event for it is this
// read's; whatever an owner sends after the read has ended goes to a window that is gone.
class RequestorWindow {
public:
    explicit RequestorWindow(Display* display) : display_(display)
    {
        XSetWindowAttributes attributes{};
        attributes.event_mask = PropertyChangeMask;
        id_ = XCreateWindow(display, DefaultRootWindow(display), -10, -10, 1, 1, 0, CopyFromParent, InputOnly,
                            CopyFromParent, CWEventMask, &attributes);
    }
    ~RequestorWindow()
    {
        // An owner still sending INCR chunks learns from the window's end that nobody reads.
        XDestroyWindow(display_, id_);
        XEvent leftOver;
        while (XCheckIfEvent(display_, &leftOver, isFor, reinterpret_cast<XPointer>(&id_))) {
        }
        XFlush(display_);
    }
    RequestorWindow(const RequestorWindow&) = delete;
    RequestorWindow& operator=(const RequestorWindow&) = delete;

    Window id() const { return id_; }

    // Takes the events for this window in order until one that `wanted` accepts; false when
    // `deadline` passes first. The others (our own deletions, the owner's writes that come
    // with its answer) are used up here, so none of them reaches the toolkit.
    bool await(XEvent& event, const std::function<bool(const XEvent&)>& wanted, Clock::time_point deadline)
    {
        for (;;) {
            const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now());
            if (left.count() <= 0 ||
                !takeEvent(display_, event, [this](const XEvent& candidate) { return candidate.xany.window == id_; },
                           left))
                return false;
            if (wanted(event))
                return true;
        }
    }

private:
    static Bool isFor(Display*, XEvent* event, XPointer window)
    {
        return event->xany.window == *reinterpret_cast<const Window*>(window) ? True : False;
    }

    Display* display_;
    Window id_ = None;
};

struct Property {
    Atom type = None;
    int format = 0;
    std::string bytes;      // 8-bit data
    long firstValue = 0;    // 32-bit data: its first value
    bool tooLong = false;   // more than the bytes asked for: read no further
};

// Reads and deletes the property; deleting is what asks an INCR owner for the next chunk.
Property takeProperty(Display* display, Window window, Atom property, std::size_t mostBytes)
{
    Property taken;
    unsigned long count = 0;
    unsigned long remaining = 0;
    unsigned char* data = nullptr;
    const long mostLongs = static_cast<long>(mostBytes / 4 + 1);
    if (XGetWindowProperty(display, window, property, 0, mostLongs, True, AnyPropertyType, &taken.type,
                           &taken.format, &count, &remaining, &data) != Success) {
        return taken;
    }
    if (taken.format == 8) {
        taken.tooLong = remaining > 0 || count > mostBytes;
        if (!taken.tooLong)
            taken.bytes.assign(reinterpret_cast<const char*>(data), count);
    } else if (taken.format == 32 && count > 0) {
        taken.firstValue = *reinterpret_cast<const long*>(data);
    }
    if (data)
        XFree(data);
    if (remaining > 0)
        XDeleteProperty(display, window, property);
    return taken;
}

class SelectionRead {
public:
    SelectionRead(Display* display, const SelectionReadLimits& limits)
        : display(display),
          limits(limits),
          requestor(display),
          property(XInternAtom(display, "_QUORVEL_PASTE", False)),
          incr(XInternAtom(display, "INCR", False)),
          wholeDeadline(Clock::now() + limits.wholeTimeout)
    {
    }

    // Nothing when the owner refuses this target.
    std::optional<SelectionText> convert(Atom selection, Atom target, Time time)
    {
        XConvertSelection(display, selection, target, property, requestor.id(), time);
        XEvent notify;
        const bool answered = requestor.await(
            notify,
            [&](const XEvent& event) {
                return event.type == SelectionNotify && event.xselection.selection == selection &&
                       event.xselection.target == target;
            },
            nextDeadline());
        if (!answered)
            return SelectionText{SelectionReadOutcome::TimedOut, {}};
        if (notify.xselection.property == None)
            return std::nullopt;
        Property reply = takeProperty(display, requestor.id(), property, limits.mostBytes);
        if (reply.tooLong)
            return SelectionText{SelectionReadOutcome::TooLong, {}};
        if (reply.type == incr)
            return readChunks(static_cast<std::size_t>(std::max(reply.firstValue, 0L)));
        if (reply.format != 8)
            return std::nullopt;
        return SelectionText{SelectionReadOutcome::Read, std::move(reply.bytes)};
    }

private:
    // The owner announced at least `lowerBound` bytes and now sends one chunk each time we
    // have taken the last; an empty chunk ends the text.
    SelectionText readChunks(std::size_t lowerBound)
    {
        if (lowerBound > limits.mostBytes)
            return {SelectionReadOutcome::TooLong, {}};
        std::string text;
        for (;;) {
            XEvent written;
            const bool arrived = requestor.await(
                written,
                [&](const XEvent& event) {
                    return event.type == PropertyNotify && event.xproperty.atom == property &&
                           event.xproperty.state == PropertyNewValue;
                },
                nextDeadline());
            if (!arrived)
                return {SelectionReadOutcome::TimedOut, {}};
            Property chunk = takeProperty(display, requestor.id(), property, limits.mostBytes - text.size());
            if (chunk.tooLong)
                return {SelectionReadOutcome::TooLong, {}};
            if (chunk.format != 8)
                return {SelectionReadOutcome::Refused, {}};
            if (chunk.bytes.empty())
                return {SelectionReadOutcome::Read, std::move(text)};
            text += chunk.bytes;
        }
    }

    Clock::time_point nextDeadline() const
    {
        return std::min(Clock::now() + limits.stallTimeout, wholeDeadline);
    }

    Display* display;
    SelectionReadLimits limits;
    RequestorWindow requestor;
    Atom property;
    Atom incr;
    Clock::time_point wholeDeadline;
};

}  // namespace

bool heldByThisConnection(Display* display, Atom selection)
{
    return isOfThisConnection(display, XGetSelectionOwner(display, selection));
}

SelectionText readSelectionText(Display* display, Atom selection, Time time, const SelectionReadLimits& limits)
{
    const Window owner = XGetSelectionOwner(display, selection);
    if (owner == None)
        return {SelectionReadOutcome::NoOwner, {}};
    if (isOfThisConnection(display, owner))
        return {SelectionReadOutcome::HeldHere, {}};
    SelectionRead read(display, limits);
    if (std::optional<SelectionText> text = read.convert(selection, XInternAtom(display, "UTF8_STRING", False), time))
        return *text;
    std::optional<SelectionText> text = read.convert(selection, XA_STRING, time);
    if (!text)
        return {SelectionReadOutcome::Refused, {}};
    if (text->outcome == SelectionReadOutcome::Read)
        text->utf8 = latin1ToUtf8(text->utf8);
    return *text;
}

}  // namespace platform
