#include "platform/x11/selection_server.h"

#include "platform/x11/x_errors.h"
#include "text/utf8.h"

#include <X11/Xatom.h>
#include <X11/Xproto.h>

#include <algorithm>
#include <cstdint>
#include <poll.h>

namespace platform {

namespace {

std::vector<Window> vanishedRequestors;

bool isRequestorCall(unsigned char requestCode)
{
    switch (requestCode) {
    case X_ChangeProperty:
    case X_GetProperty:
    case X_SendEvent:
    case X_ChangeWindowAttributes:
    case X_GetWindowAttributes:
    case X_GetGeometry:
        return true;
    default:
        return false;
    }
}

// A requestor may close its window at any moment, even halfway through an INCR transfer;
// what we then send it fails, and that must neither end nor hang the owner. The list is
// the file's, not a server's: the errors may arrive after the server is gone.
bool noteVanishedRequestor(const XErrorEvent& error)
{
    if ((error.error_code != BadWindow && error.error_code != BadAtom) || !isRequestorCall(error.request_code))
        return false;
    if (error.error_code == BadWindow)
        vanishedRequestors.push_back(error.resourceid);
    return true;
}

// X times are 32-bit milliseconds that wrap around every 49.7 days.
bool isEarlier(Time time, Time reference)
{
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(time - reference)) < 0;
}

// UTF-8 to ISO 8859-1; a character outside it, or a byte that starts none, becomes '?'.
std::string toLatin1(std::string_view utf8)
{
    std::string latin1;
    latin1.reserve(utf8.size());
    for (std::size_t i = 0; i < utf8.size();) {
        const auto [length, code] = firstUtf8Character(utf8.substr(i));
        latin1 += length != 0 && code <= 0xFF ? static_cast<char>(code) : '?';
        i += length == 0 ? 1 : length;
    }
    return latin1;
}

Bool matchesWanted(Display*, XEvent* event, XPointer wanted)
{
    return (*reinterpret_cast<const std::function<bool(const XEvent&)>*>(wanted))(*event) ? True : False;
}

const unsigned char* bytesOf(const void* data)
{
    return static_cast<const unsigned char*>(data);
}

}  // namespace

SelectionServer::SelectionServer(Display* display, Atom selection)
    : display(display),
      selection(selection),
      // Counted in 4-byte units, so as bytes this is a quarter of the largest request.
      chunkSize(static_cast<std::size_t>(XMaxRequestSize(display)))
{
    const char* names[] = {"TARGETS", "MULTIPLE", "TIMESTAMP", "UTF8_STRING", "TEXT", "INCR", "ATOM_PAIR"};
    Atom interned[std::size(names)];
    XInternAtoms(display, const_cast<char**>(names), std::size(names), False, interned);
    atoms = {interned[0], interned[1], interned[2], interned[3], interned[4], interned[5], interned[6]};

    XSetWindowAttributes attributes{};
    attributes.event_mask = PropertyChangeMask;
    ownerWindow = XCreateWindow(display, DefaultRootWindow(display), -10, -10, 1, 1, 0, CopyFromParent,
                                InputOnly, CopyFromParent, CWEventMask, &attributes);
}

bool SelectionServer::take(std::string newText)
{
    return take(std::make_shared<const std::string>(std::move(newText)));
}

bool SelectionServer::take(std::shared_ptr<const std::string> newText)
{
    const Time now = serverTime(display, ownerWindow);
    if (now == CurrentTime) {
        return false;
    }
    XSetSelectionOwner(display, selection, ownerWindow, now);
    owned = XGetSelectionOwner(display, selection) == ownerWindow;
    if (owned) {
        ownedSince = now;
        text = std::move(newText);
        // Plain ASCII reads the same in both: one copy serves both targets.
        const bool ascii = std::all_of(text->begin(), text->end(), [](char c) { return (c & 0x80) == 0; });
        latin1Text = ascii ? text : std::make_shared<const std::string>(toLatin1(*text));
    }
    return owned;
}

bool SelectionServer::concerns(const XEvent& event) const
{
    switch (event.type) {
    case SelectionRequest:
        return event.xselectionrequest.owner == ownerWindow && event.xselectionrequest.selection == selection;
    case SelectionClear:
        // The server's own clears never have send_event set; any client can forge one.
        return !event.xany.send_event && event.xselectionclear.window == ownerWindow &&
               event.xselectionclear.selection == selection;
    case PropertyNotify:
        if (event.xproperty.window == ownerWindow) {
            return true;
        }
        return event.xproperty.state == PropertyDelete &&
               transfers.contains({event.xproperty.window, event.xproperty.atom});
    case DestroyNotify:
        return requestorMasks.count(event.xdestroywindow.window) != 0;
    default:
        return false;
    }
}

bool SelectionServer::handle(const XEvent& event)
{
    dropVanishedRequestors();
    if (!concerns(event)) {
        return false;
    }
    const ExpectedXErrors vanished(display, noteVanishedRequestor);
    switch (event.type) {
    case SelectionRequest:
        answerRequest(event.xselectionrequest);
        break;
    case SelectionClear:
        // A clear older than our last take belongs to an ownership we have already renewed.
        owned = owned && isEarlier(event.xselectionclear.time, ownedSince);
        break;
    case PropertyNotify: {
        if (event.xproperty.window == ownerWindow) {
            break;
        }
        const IncrTransfers::Key key{event.xproperty.window, event.xproperty.atom};
        transfers.noteProgress(key);
        if (sendNextChunk(key, *transfers.find(key))) {
            endTransfer(key);
        }
        break;
    }
    case DestroyNotify:
        dropTransfersTo(event.xdestroywindow.window, false);
        break;
    }
    XFlush(display);
    return true;
}

void SelectionServer::answerRequest(const XSelectionRequestEvent& request)
{
    // Clients that predate ICCCM name no property and expect the target's name.
    const Atom property = request.property == None ? request.target : request.property;
    bool answered = false;
    if (owned && (request.time == CurrentTime || !isEarlier(request.time, ownedSince))) {
        answered = request.target == atoms.multiple
                       ? request.property != None && answerMultiple(request.requestor, property)
                       : answer(request.requestor, request.target, property, MostBytesPerRequest).has_value();
    }
    XEvent notify{};
    notify.xselection.type = SelectionNotify;
    notify.xselection.display = display;
    notify.xselection.requestor = request.requestor;
    notify.xselection.selection = request.selection;
    notify.xselection.target = request.target;
    notify.xselection.property = answered ? property : None;
    notify.xselection.time = request.time;
    XSendEvent(display, request.requestor, False, NoEventMask, &notify);
}

std::optional<std::size_t> SelectionServer::answer(Window requestor, Atom target, Atom property,
                                                   std::size_t mostBytes)
{
    if (target == atoms.targets) {
        const long offered[] = {static_cast<long>(atoms.targets), static_cast<long>(atoms.multiple),
                                static_cast<long>(atoms.timestamp), static_cast<long>(atoms.utf8String),
                                static_cast<long>(XA_STRING), static_cast<long>(atoms.text)};
        return setWords(requestor, property, XA_ATOM, offered, mostBytes);
    }
    if (target == atoms.timestamp) {
        const long since[] = {static_cast<long>(ownedSince)};
        return setWords(requestor, property, XA_INTEGER, since, mostBytes);
    }
    if (target == atoms.utf8String || target == atoms.text) {
        return sendData(requestor, property, atoms.utf8String, text, mostBytes);
    }
    if (target == XA_STRING) {
        return sendData(requestor, property, XA_STRING, latin1Text, mostBytes);
    }
    return std::nullopt;
}

// MULTIPLE names (target, property) pairs in the requestor's property; each pair is answered
// on its own, and one refused, past the request's bounds, or whose property the server
// refused (a bad atom, a window gone), has its property set to None in the list.
bool SelectionServer::answerMultiple(Window requestor, Atom property)
{
    Atom listType = None;
    std::optional<std::vector<long>> read = readPairList(requestor, property, listType);
    if (!read) {
        return false;
    }
    std::vector<long>& pairs = *read;
    std::size_t bytesLeft = MostBytesPerRequest - pairs.size() * 4;   // the list goes back whole, 32 bits an item
    std::vector<unsigned long> failedSerials;
    std::vector<std::pair<unsigned long, unsigned long>> serialsOfPair(pairs.size() / 2);
    {
        const ExpectedXErrors refused(display, [&](const XErrorEvent& error) {
            noteVanishedRequestor(error);
            failedSerials.push_back(error.serial);
            return true;
        });
        for (std::size_t i = 0; i < pairs.size(); i += 2) {
            const auto target = static_cast<Atom>(pairs[i]);
            const auto pairProperty = static_cast<Atom>(pairs[i + 1]);
            serialsOfPair[i / 2].first = NextRequest(display);
            std::optional<std::size_t> spent;
            if (i / 2 < MostPairsPerRequest && pairProperty != None && target != atoms.multiple) {
                spent = answer(requestor, target, pairProperty, bytesLeft);
            }
            if (spent) {
                bytesLeft -= *spent;
            } else {
                pairs[i + 1] = None;
            }
            serialsOfPair[i / 2].second = NextRequest(display);
        }
        XSync(display, False);   // every error of the answers is in before the list is written back
    }
    for (unsigned long serial : failedSerials) {
        const auto pair = std::find_if(serialsOfPair.begin(), serialsOfPair.end(), [&](const auto& serials) {
            return serial >= serials.first && serial < serials.second;
        });
        if (pair != serialsOfPair.end()) {
            const std::size_t index = static_cast<std::size_t>(pair - serialsOfPair.begin()) * 2;
            transfers.end({requestor, static_cast<Atom>(pairs[index + 1])});
            pairs[index + 1] = None;
        }
    }
    dropVanishedRequestors();
    XChangeProperty(display, requestor, property, listType, 32, PropModeReplace, bytesOf(pairs.data()),
                    static_cast<int>(pairs.size()));
    return true;
}

// The whole pair list; nothing when it is missing, not pairs of atoms, or longer than one
// request may cost, since it is read and written back whole.
std::optional<std::vector<long>> SelectionServer::readPairList(Window requestor, Atom property, Atom& type)
{
    int format = 0;
    unsigned long count = 0;
    unsigned long remaining = 0;
    unsigned char* raw = nullptr;
    if (XGetWindowProperty(display, requestor, property, 0, 0, False, AnyPropertyType, &type, &format, &count,
                           &remaining, &raw) != Success) {
        return std::nullopt;
    }
    if (raw != nullptr) {
        XFree(raw);
        raw = nullptr;
    }
    if (format != 32 || remaining == 0 || remaining > MostBytesPerRequest ||
        XGetWindowProperty(display, requestor, property, 0, static_cast<long>((remaining + 3) / 4), False, type,
                           &type, &format, &count, &remaining, &raw) != Success || raw == nullptr) {
        return std::nullopt;
    }
    std::vector<long> pairs(reinterpret_cast<long*>(raw), reinterpret_cast<long*>(raw) + (format == 32 ? count : 0));
    XFree(raw);
    if (pairs.empty() || pairs.size() % 2 != 0) {
        return std::nullopt;
    }
    return pairs;
}

std::optional<std::size_t> SelectionServer::setWords(Window requestor, Atom property, Atom type,
                                                     std::span<const long> words, std::size_t mostBytes)
{
    const std::size_t bytes = words.size() * 4;   // the server keeps 32 bits an item, however wide a long is
    if (bytes > mostBytes) {
        return std::nullopt;
    }
    XChangeProperty(display, requestor, property, type, 32, PropModeReplace, bytesOf(words.data()),
                    static_cast<int>(words.size()));
    return bytes;
}

// An INCR transfer sets one chunk at a time, so that is what it costs the request.
std::optional<std::size_t> SelectionServer::sendData(Window requestor, Atom property, Atom type,
                                                     std::shared_ptr<const std::string> data, std::size_t mostBytes)
{
    const std::size_t bytes = std::min(data->size(), chunkSize);
    if (bytes > mostBytes) {
        return std::nullopt;
    }
    if (data->size() <= chunkSize) {
        XChangeProperty(display, requestor, property, type, 8, PropModeReplace, bytesOf(data->data()),
                        static_cast<int>(data->size()));
        return bytes;
    }
    if (!watchRequestor(requestor)) {
        return std::nullopt;
    }
    const long sizeLowerBound = static_cast<long>(data->size());
    XChangeProperty(display, requestor, property, atoms.incr, 32, PropModeReplace, bytesOf(&sizeLowerBound), 1);
    transfers.start({requestor, property}, type, std::move(data));
    return bytes;
}

// The requestor deleted the property: it has read the previous chunk (or the INCR notice).
bool SelectionServer::sendNextChunk(IncrTransfers::Key key, IncrTransfers::Transfer& transfer)
{
    const std::size_t length = std::min(chunkSize, transfer.data->size() - transfer.sent);
    XChangeProperty(display, key.first, key.second, transfer.type, 8, PropModeReplace,
                    bytesOf(transfer.data->data() + transfer.sent), static_cast<int>(length));
    transfer.sent += length;
    return length == 0;
}

// Once no transfer to its requestor is left, the requestor's window gets its event mask back.
void SelectionServer::endTransfer(IncrTransfers::Key key)
{
    transfers.end(key);
    if (!transfers.hasRequestor(key.first)) {
        dropTransfersTo(key.first, true);
    }
}

std::optional<SelectionServer::Clock::time_point> SelectionServer::nextStallDeadline() const
{
    const std::optional<Clock::time_point> oldest = transfers.oldestProgress();
    return oldest ? std::optional(*oldest + StalledTransferTimeout) : std::nullopt;
}

// A requestor that has stopped reading, but still exists, would otherwise keep the text
// alive for as long as we run, whatever we copy after it.
void SelectionServer::dropStalledTransfers()
{
    dropVanishedRequestors();
    const ExpectedXErrors vanished(display, noteVanishedRequestor);
    for (const IncrTransfers::Key& stalled : transfers.idleSince(Clock::now() - StalledTransferTimeout)) {
        endTransfer(stalled);
    }
    XFlush(display);
}

// Chunks are paced by the requestor deleting the property, so we must hear of that, and of
// the window's end. The requestor may be one of our own connection's windows: keep its mask.
bool SelectionServer::watchRequestor(Window requestor)
{
    if (requestorMasks.count(requestor) != 0) {
        return true;
    }
    XWindowAttributes attributes{};
    if (XGetWindowAttributes(display, requestor, &attributes) == 0) {
        return false;
    }
    requestorMasks[requestor] = attributes.your_event_mask;
    XSelectInput(display, requestor, attributes.your_event_mask | PropertyChangeMask | StructureNotifyMask);
    return true;
}

void SelectionServer::dropTransfersTo(Window requestor, bool requestorExists)
{
    transfers.endAllTo(requestor);
    auto mask = requestorMasks.find(requestor);
    if (mask == requestorMasks.end()) {
        return;
    }
    if (requestorExists) {
        XSelectInput(display, requestor, mask->second);
    }
    requestorMasks.erase(mask);
}

void SelectionServer::dropVanishedRequestors()
{
    for (Window requestor : vanishedRequestors) {
        dropTransfersTo(requestor, false);
    }
    vanishedRequestors.clear();
}

Time serverTime(Display* display, Window window)
{
    const Atom stamp = XInternAtom(display, "_QUORVEL_TIMESTAMP", False);
    const unsigned char nothing = 0;
    XChangeProperty(display, window, stamp, XA_STRING, 8, PropModeAppend, &nothing, 0);
    XEvent event;
    const bool arrived = takeEvent(
        display, event,
        [&](const XEvent& candidate) {
            return candidate.type == PropertyNotify && candidate.xproperty.window == window &&
                   candidate.xproperty.atom == stamp;
        },
        std::chrono::seconds(2));
    return arrived ? event.xproperty.time : CurrentTime;
}

bool takeEvent(Display* display, XEvent& event, const std::function<bool(const XEvent&)>& wanted,
               std::chrono::milliseconds timeout)
{
    using Clock = std::chrono::steady_clock;
    const auto deadline = Clock::now() + timeout;
    auto* wantedPointer = reinterpret_cast<XPointer>(const_cast<std::function<bool(const XEvent&)>*>(&wanted));
    for (;;) {
        if (XCheckIfEvent(display, &event, matchesWanted, wantedPointer)) {
            return true;
        }
        // Writing may read what the server sent meanwhile into xcb's buffer, where neither the
        // queue nor the socket shows it: flush, take that in, and look again before sleeping.
        const int queued = XEventsQueued(display, QueuedAlready);
        if (XEventsQueued(display, QueuedAfterFlush) > queued) {
            continue;
        }
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (left <= 0) {
            return false;
        }
        pollfd connection{ConnectionNumber(display), POLLIN, 0};
        poll(&connection, 1, static_cast<int>(left));
    }
}

}  // namespace platform
