/*
 * Plays both sides of X selections over one XClient connection. A read converts CLIPBOARD into a
 * property of the client's own window, waits for the SelectionNotify, then takes the property, and
 * deleting it is what asks an INCR owner for the next chunk. The waits go through nextEvent, which
 * serves the client's own text meanwhile, so a call that waits for one thing may also answer
 * another program. The manager's side rests on the same pieces: awaitSaveRequest stores a request,
 * and one of the three answering methods settles it.
 */
#include "clipboard_client.h"

#include "x_properties.h"

#include <X11/Xatom.h>

namespace {

// Shared by all single-target reads, so a client can have only one of them going at a time.
// resumeStalledRead finds the transfer it left behind by this name.
constexpr const char* ReplyProperty = "QUORVEL_TEST_REPLY";
constexpr const char* MultipleRequestProperty = "QUORVEL_TEST_MULTIPLE";

}  // namespace

// PropertyChangeMask is what brings the PropertyNotify events that awaitNewValue waits for.
// Selection events need no mask, as the server sends them regardless.
ClipboardClient::ClipboardClient(const std::string& displayName) : client(displayName, PropertyChangeMask)
{
    // Without a connection the atom stays None, so callers check connected() before anything else.
    if (client.connected())
        clipboard = atom("CLIPBOARD");
}

// On the way, a request for our own text is served and a clear ends our ownership; every
// other event is dropped.
bool ClipboardClient::nextEvent(XEvent& event, const std::function<bool(const XEvent&)>& wanted,
                                Clock::time_point deadline)
{
    return client.nextEvent(event, wanted, deadline, [this](const XEvent& passing) {
        // The selection is compared because this window may own CLIPBOARD_MANAGER as well:
        // requests for that must not be answered with the clipboard's text, nor may losing it end
        // ownText.
        if (passing.type == SelectionRequest && passing.xselectionrequest.selection == clipboard)
            serveOwnText(passing.xselectionrequest);
        if (passing.type == SelectionClear && passing.xselectionclear.selection == clipboard)
            ownText.reset();
    });
}

// Every request gets a SelectionNotify. Its property stays None, which means refused, unless one
// of the branches below has stored data, so an unknown target or a text already given up leaves no
// requestor waiting.
void ClipboardClient::serveOwnText(const XSelectionRequestEvent& request)
{
    XEvent notify{};
    notify.xselection = {SelectionNotify, 0, True, display(), request.requestor, request.selection,
                         request.target, None, request.time};
    const Atom utf8 = atom("UTF8_STRING");
    const Atom targets = atom("TARGETS");
    // Obsolete clients name no property; by convention the target's atom then serves as the
    // property name.
    const Atom property = request.property != None ? request.property : request.target;
    if (ownText && request.target == utf8) {
        // The text goes in one property change, without INCR, so it has to fit in a single request
        // to the server.
        XChangeProperty(display(), request.requestor, property, utf8, 8, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(ownText->data()), static_cast<int>(ownText->size()));
        notify.xselection.property = property;
    }
    // Toolkits ask which targets there are before they paste.
    if (ownText && request.target == targets) {
        // Xlib takes format 32 data as an array of long, even where long has 64 bits, and the
        // count of 2 below is in items, not bytes.
        const long offered[] = {static_cast<long>(targets), static_cast<long>(utf8)};
        XChangeProperty(display(), request.requestor, property, XA_ATOM, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(offered), 2);
        notify.xselection.property = property;
    }
    // Sent after the property is set, because the requestor reads it as soon as this arrives. With
    // NoEventMask the event goes to the client that created the window.
    XSendEvent(display(), request.requestor, False, NoEventMask, &notify);
    XFlush(display());
}

// True means that an answer came, even a refusal, which leaves `property` None; callers have to
// look at both. Answers are told apart by target alone.
bool ClipboardClient::awaitNotify(Atom target, Clock::time_point deadline, Atom& property)
{
    XEvent event;
    const bool answered = nextEvent(
        event,
        [&](const XEvent& candidate) {
            return candidate.type == SelectionNotify && candidate.xselection.requestor == window() &&
                   candidate.xselection.target == target;
        },
        deadline);
    property = answered ? event.xselection.property : None;
    return answered;
}

bool ClipboardClient::awaitNewValue(Atom property, Clock::time_point deadline)
{
    XEvent event;
    return nextEvent(
        event,
        [&](const XEvent& candidate) {
            // Our own deleting reads raise PropertyNotify too, with state PropertyDelete, and must
            // not pass for a chunk. The notice for the INCR announcement comes before the
            // SelectionNotify, so awaitNotify has already dropped it.
            return candidate.type == PropertyNotify && candidate.xproperty.window == window() &&
                   candidate.xproperty.atom == property && candidate.xproperty.state == PropertyNewValue;
        },
        deadline);
}

// One deadline covers the whole transfer, chunks included. If it passes midway, the outcome is
// still NoAnswer, though `incremental` is set and `data` holds the chunks so far.
SelectionReply ClipboardClient::convert(const std::string& target, std::chrono::milliseconds timeout)
{
    const auto deadline = Clock::now() + timeout;
    const Atom targetAtom = atom(target);
    const Atom reply = atom(ReplyProperty);
    XConvertSelection(display(), clipboard, targetAtom, reply, window(), CurrentTime);
    SelectionReply result;
    Atom property = None;
    if (!awaitNotify(targetAtom, deadline, property))
        return result;
    if (property == None) {
        result.outcome = SelectionReply::Outcome::Refused;
        return result;
    }
    // Reading with deletion also starts an INCR transfer: the owner sends its first chunk once the
    // announcement is gone.
    const PropertyValue first = readProperty(display(), window(), property, true);
    result.incremental = first.type == atom("INCR");
    if (!result.incremental) {
        result = {SelectionReply::Outcome::Answered, client.atomName(first.type), first.bytes, first.items, false};
        return result;
    }
    for (;;) {
        if (!awaitNewValue(property, deadline))
            return result;
        const PropertyValue chunk = readProperty(display(), window(), property, true);
        // An empty property ends the transfer, so chunks "ab", "cd" and "" give "abcd". It has
        // been deleted by then as well, which tells the owner that the end was seen.
        if (chunk.bytes.empty() && chunk.items.empty())
            break;
        // The real type comes with the chunks, as the first property's type was INCR. If no chunk
        // holds data, the type stays empty and readText returns nothing.
        result.type = client.atomName(chunk.type);
        result.data += chunk.bytes;
    }
    result.outcome = SelectionReply::Outcome::Answered;
    return result;
}

std::optional<std::string> ClipboardClient::readText(std::chrono::milliseconds timeout)
{
    SelectionReply reply = convert("UTF8_STRING", timeout);
    // An owner may reply in a type other than the one asked for, which does not count as text
    // here. An empty text does count and comes back as an empty string.
    if (reply.outcome != SelectionReply::Outcome::Answered || reply.type != "UTF8_STRING")
        return std::nullopt;
    return reply.data;
}

std::optional<std::vector<std::string>> ClipboardClient::targets(std::chrono::milliseconds timeout)
{
    SelectionReply reply = convert("TARGETS", timeout);
    if (reply.outcome != SelectionReply::Outcome::Answered || reply.type != "ATOM")
        return std::nullopt;
    std::vector<std::string> names;
    for (long item : reply.items)
        names.push_back(client.atomName(static_cast<Atom>(item)));
    return names;
}

std::vector<std::optional<std::string>> ClipboardClient::convertMultiple(const std::vector<std::string>& targetNames,
                                                                         std::chrono::milliseconds timeout)
{
    std::vector<long> pairs;
    // Each target gets a property of its own. Three targets make six atoms, with the property of
    // target 2 at index 2 * 2 + 1 = 5; the owner writes None there if it cannot convert that
    // target.
    for (std::size_t i = 0; i < targetNames.size(); ++i) {
        pairs.push_back(static_cast<long>(atom(targetNames[i])));
        pairs.push_back(static_cast<long>(atom("QUORVEL_TEST_PART_" + std::to_string(i))));
    }
    std::vector<std::optional<std::string>> results(targetNames.size());
    const std::optional<std::vector<long>> answeredPairs = multipleAnswer(pairs, timeout);
    if (!answeredPairs)
        return results;
    // The second condition guards against an owner that writes back a shorter list; the targets it
    // left out stay empty.
    for (std::size_t i = 0; i < results.size() && 2 * i + 1 < answeredPairs->size(); ++i) {
        const auto partProperty = static_cast<Atom>((*answeredPairs)[2 * i + 1]);
        // Deleting the part frees its name for the next call. A part is read once and INCR is not
        // followed, so this suits texts that the owner sets whole.
        if (partProperty != None)
            results[i] = takeWindowProperty(partProperty).bytes;
    }
    return results;
}

std::optional<std::vector<long>> ClipboardClient::multipleAnswer(const std::vector<long>& pairs,
                                                                 std::chrono::milliseconds timeout)
{
    requestMultiple(pairs);
    return awaitMultipleAnswer(timeout);
}

void ClipboardClient::requestMultiple(const std::vector<long>& pairs)
{
    const Atom request = atom(MultipleRequestProperty);
    // The list must be in place before the request goes out, since the owner reads it from the
    // property that the request names. The count is in atoms, twice the number of pairs.
    XChangeProperty(display(), window(), request, atom("ATOM_PAIR"), 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(pairs.data()), static_cast<int>(pairs.size()));
    XConvertSelection(display(), clipboard, atom("MULTIPLE"), request, window(), CurrentTime);
    XFlush(display());
}

std::optional<std::vector<long>> ClipboardClient::awaitMultipleAnswer(std::chrono::milliseconds timeout)
{
    Atom property = None;
    if (!awaitNotify(atom("MULTIPLE"), Clock::now() + timeout, property) || property == None)
        return std::nullopt;
    // The owner has written its verdict into the same property; deleting it leaves nothing behind
    // for a later request.
    return readProperty(display(), window(), property, true).items;
}

std::vector<Atom> ClipboardClient::windowProperties() const
{
    return propertiesOf(display(), window());
}

PropertyValue ClipboardClient::takeWindowProperty(Atom property)
{
    return readProperty(display(), window(), property, true);
}

bool ClipboardClient::beginIncrAndStall(std::chrono::milliseconds timeout)
{
    const auto deadline = Clock::now() + timeout;
    const Atom utf8 = atom("UTF8_STRING");
    XConvertSelection(display(), clipboard, utf8, atom(ReplyProperty), window(), CurrentTime);
    Atom property = None;
    if (!awaitNotify(utf8, deadline, property) || property == None)
        return false;
    // This read deletes the announcement and so sets the owner going.
    if (readProperty(display(), window(), property, true).type != atom("INCR"))
        return false;
    if (!awaitNewValue(property, deadline))
        return false;
    // Taking the first chunk asks for the second, which then lies unread in the property: that is
    // the stall.
    readProperty(display(), window(), property, true);
    XFlush(display());
    return true;
}

bool ClipboardClient::resumeStalledRead(ClipboardClient& witness)
{
    // The notice of the chunk that came while we stalled is old news.
    XSync(display(), False);
    XEvent stale;
    while (XCheckTypedWindowEvent(display(), window(), PropertyNotify, &stale)) {
    }
    const Atom property = atom(ReplyProperty);
    // Deletes the chunk that has been waiting, which asks the owner for another one. The XSync
    // after it makes sure the server has handled the deletion before the witness, on its own
    // connection, sends its request.
    readProperty(display(), window(), property, true);
    XSync(display(), False);
    // The owner learns of the deletion before it learns of the witness's request, so a chunk
    // it still sends is set, and its notice on its way to us, before the witness has its answer.
    witness.readText();
    XSync(display(), False);
    // The deadline is already due, because the XSync has brought in the notice if there is one.
    return awaitNewValue(property, Clock::now());
}

void ClipboardClient::requestWithoutWaiting()
{
    XConvertSelection(display(), clipboard, atom("UTF8_STRING"), atom(ReplyProperty), window(), CurrentTime);
    // Nothing here waits for a reply, so without the flush the request could stay in Xlib's
    // buffer.
    XFlush(display());
}

void ClipboardClient::vanish()
{
    client.destroyWindow();
}

bool ClipboardClient::takeClipboard(const std::string& text)
{
    XSetSelectionOwner(display(), clipboard, window(), CurrentTime);
    // XSetSelectionOwner reports no result, so the server is asked who owns the clipboard now.
    if (clipboardOwner() != window())
        return false;
    // A clear still queued ended an earlier ownership: the round trip above has brought in
    // everything sent before our take, and it must not end this one.
    XEvent earlierClear;
    while (XCheckTypedWindowEvent(display(), window(), SelectionClear, &earlierClear)) {
    }
    ownText = text;
    return true;
}

bool ClipboardClient::serveTextOnce(std::chrono::milliseconds timeout)
{
    const Atom utf8 = atom("UTF8_STRING");
    XEvent event;
    const bool asked = nextEvent(
        event,
        [&](const XEvent& candidate) {
            // Only a request for UTF8_STRING ends the wait. A TARGETS request that comes first is
            // served inside nextEvent, and the wait goes on.
            return candidate.type == SelectionRequest && candidate.xselectionrequest.selection == clipboard &&
                   candidate.xselectionrequest.target == utf8;
        },
        Clock::now() + timeout);
    if (asked)
        serveOwnText(event.xselectionrequest);
    return asked;
}

Window ClipboardClient::clipboardOwner()
{
    return XGetSelectionOwner(display(), clipboard);
}

bool ClipboardClient::becomeClipboardManager()
{
    const Atom manager = atom("CLIPBOARD_MANAGER");
    XSetSelectionOwner(display(), manager, window(), CurrentTime);
    return XGetSelectionOwner(display(), manager) == window();
}

bool ClipboardClient::awaitSaveRequest(std::chrono::milliseconds timeout)
{
    const Atom manager = atom("CLIPBOARD_MANAGER");
    const Atom saveTargets = atom("SAVE_TARGETS");
    XEvent event;
    const bool arrived = nextEvent(
        event,
        [&](const XEvent& candidate) {
            return candidate.type == SelectionRequest && candidate.xselectionrequest.selection == manager &&
                   candidate.xselectionrequest.target == saveTargets;
        },
        Clock::now() + timeout);
    if (arrived)
        saveRequest = event.xselectionrequest;
    return arrived;
}

// The owner names the targets to save in a property of its window; we fetch them all in
// one MULTIPLE request, as desktop clipboard managers do.
std::optional<std::string> ClipboardClient::keepSavedText(std::chrono::milliseconds timeout)
{
    if (!saveRequest || saveRequest->property == None) {
        refuseSave();
        return std::nullopt;
    }
    std::vector<std::string> names;
    // Read without deletion, as the list belongs to the owner's window.
    for (long item : readProperty(display(), saveRequest->requestor, saveRequest->property, false).items)
        names.push_back(client.atomName(static_cast<Atom>(item)));
    std::optional<std::string> text;
    // Fetched while the owner still holds CLIPBOARD; after takeClipboard the request would come to
    // ourselves.
    const std::vector<std::optional<std::string>> saved = convertMultiple(names, timeout);
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (names[i] == "UTF8_STRING")
            text = saved[i];
    }
    // The clipboard is taken before success is reported, since the owner may end as soon as it has
    // the answer.
    if (!text || !takeClipboard(*text)) {
        refuseSave();
        return std::nullopt;
    }
    answerManagerRequest(saveRequest->property);
    return text;
}

void ClipboardClient::refuseSave()
{
    answerManagerRequest(None);
}

void ClipboardClient::claimSavedButKeepNothing()
{
    if (saveRequest)
        answerManagerRequest(saveRequest->property);
}

void ClipboardClient::forgeSelectionClear(Window owner)
{
    XEvent clear{};
    // The True is send_event, which the server sets on anything sent with XSendEvent, so a
    // receiver can tell this from a real clear.
    clear.xselectionclear = {SelectionClear, 0, True, display(), owner, clipboard, CurrentTime};
    XSendEvent(display(), owner, False, NoEventMask, &clear);
    XFlush(display());
}

void ClipboardClient::answerManagerRequest(Atom property)
{
    if (!saveRequest)
        return;
    XEvent notify{};
    notify.xselection = {SelectionNotify, 0, True, display(), saveRequest->requestor, saveRequest->selection,
                         saveRequest->target, property, saveRequest->time};
    XSendEvent(display(), saveRequest->requestor, False, NoEventMask, &notify);
    XFlush(display());
    // Each request is answered once: a second call, such as refuseSave after keepSavedText, finds
    // none and does nothing.
    saveRequest.reset();
}
