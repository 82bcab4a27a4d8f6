#include "platform/x11/selection_server.h"

#include "platform/x11/x_errors.h"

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

// UTF-8 to ISO 8859-1; a character outside it, or a broken sequence, becomes '?'.
std::string toLatin1(const std::string& utf8)
{
    std::string latin1;
    latin1.reserve(utf8.size());
    for (std::size_t i = 0; i < utf8.size();) {
        const auto lead = static_cast<unsigned char>(utf8[i]);
        const std::size_t length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 0;
        bool valid = length != 0 && i + length <= utf8.size();
        std::uint32_t code = length == 1 ? lead : lead & (0x7Fu >> length);
        for (std::size_t k = 1; valid && k < length; ++k) {
            const auto next = static_cast<unsigned char>(utf8[i + k]);
            valid = (next & 0xC0) == 0x80;
            code = (code << 6) | (next & 0x3F);
        }
        if (!valid) {
            latin1 += '?';
            ++i;
            continue;
        }
        latin1 += code <= 0xFF ? static_cast<char>(code) : '?';
        i += length;
    }
    return latin1;
}

Bool matchesWanted(Display*, XEvent* event, XPointer wanted)
{
    return (*reinterpret_cast<const std::function<bool(const XEvent&)>*>(wanted))(*event) ? True : False;
}

template <typename Transfers>
auto findTransfer(Transfers& transfers, Window requestor, Atom property)
{
    return std::find_if(transfers.begin(), transfers.end(), [&](const auto& transfer) {
        return transfer.requestor == requestor && transfer.property == property;
    });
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
    const Time now = serverTime(display, ownerWindow);
    if (now == CurrentTime) {
        return false;
    }
    XSetSelectionOwner(display, selection, ownerWindow, now);
    owned = XGetSelectionOwner(display, selection) == ownerWindow;
    if (owned) {
        ownedSince = now;
        text = std::make_shared<const std::string>(std::move(newText));
        latin1Text = std::make_shared<const std::string>(toLatin1(*text));
    }
    return owned;
}

bool SelectionServer::concerns(const XEvent& event) const
{
    switch (event.type) {
    case SelectionRequest:
        return event.xselectionrequest.owner == ownerWindow && event.xselectionrequest.selection == selection;
    case SelectionClear:
        return event.xselectionclear.window == ownerWindow && event.xselectionclear.selection == selection;
    case PropertyNotify:
        if (event.xproperty.window == ownerWindow) {
            return true;
        }
        return event.xproperty.state == PropertyDelete &&
               findTransfer(transfers, event.xproperty.window, event.xproperty.atom) != transfers.end();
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
        const auto transfer = findTransfer(transfers, event.xproperty.window, event.xproperty.atom);
        transfer->lastProgress = Clock::now();
        if (sendNextChunk(*transfer)) {
            endTransfer(transfer);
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
                       : answer(request.requestor, request.target, property);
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

bool SelectionServer::answer(Window requestor, Atom target, Atom property)
{
    if (target == atoms.targets) {
        const long offered[] = {static_cast<long>(atoms.targets), static_cast<long>(atoms.multiple),
                                static_cast<long>(atoms.timestamp), static_cast<long>(atoms.utf8String),
                                static_cast<long>(XA_STRING), static_cast<long>(atoms.text)};
        XChangeProperty(display, requestor, property, XA_ATOM, 32, PropModeReplace, bytesOf(offered),
                        std::size(offered));
        return true;
    }
    if (target == atoms.timestamp) {
        const long since = static_cast<long>(ownedSince);
        XChangeProperty(display, requestor, property, XA_INTEGER, 32, PropModeReplace, bytesOf(&since), 1);
        return true;
    }
    if (target == atoms.utf8String || target == atoms.text) {
        return sendData(requestor, property, atoms.utf8String, text);
    }
    if (target == XA_STRING) {
        return sendData(requestor, property, XA_STRING, latin1Text);
    }
    return false;
}

// MULTIPLE names (target, property) pairs in the requestor's property; each pair is
// answered on its own, and a refused one has its property set to None in the list.
bool SelectionServer::answerMultiple(Window requestor, Atom property)
{
    Atom type = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long remaining = 0;
    unsigned char* raw = nullptr;
    if (XGetWindowProperty(display, requestor, property, 0, 1024, False, AnyPropertyType, &type, &format, &count,
                           &remaining, &raw) != Success || raw == nullptr) {
        return false;
    }
    std::vector<long> pairs(reinterpret_cast<long*>(raw), reinterpret_cast<long*>(raw) + (format == 32 ? count : 0));
    XFree(raw);
    if (pairs.empty() || pairs.size() % 2 != 0) {
        return false;
    }
    for (std::size_t i = 0; i < pairs.size(); i += 2) {
        const auto target = static_cast<Atom>(pairs[i]);
        const auto pairProperty = static_cast<Atom>(pairs[i + 1]);
        if (pairProperty == None || target == atoms.multiple || !answer(requestor, target, pairProperty)) {
            pairs[i + 1] = None;
        }
    }
    XChangeProperty(display, requestor, property, type, 32, PropModeReplace, bytesOf(pairs.data()),
                    static_cast<int>(pairs.size()));
    return true;
}

bool SelectionServer::sendData(Window requestor, Atom property, Atom type, std::shared_ptr<const std::string> data)
{
    if (data->size() <= chunkSize) {
        XChangeProperty(display, requestor, property, type, 8, PropModeReplace, bytesOf(data->data()),
                        static_cast<int>(data->size()));
        return true;
    }
    if (!watchRequestor(requestor)) {
        return false;
    }
    if (const auto replaced = findTransfer(transfers, requestor, property); replaced != transfers.end()) {
        transfers.erase(replaced);
    }
    const long sizeLowerBound = static_cast<long>(data->size());
    XChangeProperty(display, requestor, property, atoms.incr, 32, PropModeReplace, bytesOf(&sizeLowerBound), 1);
    transfers.push_back({requestor, property, type, std::move(data), 0, Clock::now()});
    return true;
}

// The requestor deleted the property: it has read the previous chunk (or the INCR notice).
bool SelectionServer::sendNextChunk(Transfer& transfer)
{
    const std::size_t length = std::min(chunkSize, transfer.data->size() - transfer.sent);
    XChangeProperty(display, transfer.requestor, transfer.property, transfer.type, 8, PropModeReplace,
                    bytesOf(transfer.data->data() + transfer.sent), static_cast<int>(length));
    transfer.sent += length;
    return length == 0;
}

// Once no transfer to its requestor is left, the requestor's window gets its event mask back.
void SelectionServer::endTransfer(std::vector<Transfer>::iterator transfer)
{
    const Window requestor = transfer->requestor;
    transfers.erase(transfer);
    if (std::none_of(transfers.begin(), transfers.end(),
                     [&](const Transfer& other) { return other.requestor == requestor; })) {
        dropTransfersTo(requestor, true);
    }
}

std::optional<SelectionServer::Clock::time_point> SelectionServer::nextStallDeadline() const
{
    std::optional<Clock::time_point> earliest;
    for (const Transfer& transfer : transfers) {
        const Clock::time_point deadline = transfer.lastProgress + StalledTransferTimeout;
        if (!earliest || deadline < *earliest) {
            earliest = deadline;
        }
    }
    return earliest;
}

// A requestor that has stopped reading, but still exists, would otherwise keep the text
// alive for as long as we run, whatever we copy after it.
void SelectionServer::dropStalledTransfers()
{
    dropVanishedRequestors();
    const ExpectedXErrors vanished(display, noteVanishedRequestor);
    const Clock::time_point now = Clock::now();
    std::vector<std::pair<Window, Atom>> stalled;
    for (const Transfer& transfer : transfers) {
        if (now - transfer.lastProgress >= StalledTransferTimeout) {
            stalled.emplace_back(transfer.requestor, transfer.property);
        }
    }
    for (const auto& [requestor, property] : stalled) {
        endTransfer(findTransfer(transfers, requestor, property));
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
    std::erase_if(transfers, [&](const Transfer& transfer) { return transfer.requestor == requestor; });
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
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (left <= 0) {
            return false;
        }
        XFlush(display);
        pollfd connection{ConnectionNumber(display), POLLIN, 0};
        poll(&connection, 1, static_cast<int>(left));
    }
}

}  // namespace platform
