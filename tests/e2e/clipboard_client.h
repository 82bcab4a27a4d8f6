// Another program on the test's X server, on a connection of its own, doing what desktop
// programs do with CLIPBOARD: read it (INCR included), list its targets, take it with a
// text of its own, or act as the clipboard manager that keeps a text after its owner ends.
// It answers requests for its own text only while it waits inside one of these calls.
#pragma once

#include "x_client.h"
#include "x_properties.h"

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <vector>

struct SelectionReply {
    enum class Outcome { Answered, Refused, NoAnswer };
    Outcome outcome = Outcome::NoAnswer;
    std::string type;               // of the reply's property, e.g. "UTF8_STRING"
    std::string data;               // 8-bit data as it came, INCR chunks joined
    std::vector<long> items;        // 32-bit data
    bool incremental = false;       // the data came in INCR chunks
};

class ClipboardClient {
public:
    explicit ClipboardClient(const std::string& displayName);

    bool connected() const { return client.connected(); }
    Window window() const { return client.window(); }

    // The clipboard's text as UTF8_STRING; nothing when refused or not answered in time.
    std::optional<std::string> readText(std::chrono::milliseconds timeout = std::chrono::seconds(5));
    SelectionReply convert(const std::string& target, std::chrono::milliseconds timeout = std::chrono::seconds(5));
    // The names of the targets the owner offers; nothing when refused or not answered.
    std::optional<std::vector<std::string>> targets(std::chrono::milliseconds timeout = std::chrono::seconds(5));
    // One MULTIPLE request for all `targetNames`; a refused target comes back empty.
    std::vector<std::optional<std::string>> convertMultiple(const std::vector<std::string>& targetNames,
                                                            std::chrono::milliseconds timeout = std::chrono::seconds(5));
    // One MULTIPLE request for these (target, property) atoms as they are; the list as the
    // owner wrote it back, nothing when refused. The parts are left unread.
    std::optional<std::vector<long>> multipleAnswer(const std::vector<long>& pairs,
                                                    std::chrono::milliseconds timeout = std::chrono::seconds(5));
    // The same in two steps, so that other clients can ask in between: the request, sent at
    // once, then its answer.
    void requestMultiple(const std::vector<long>& pairs);
    std::optional<std::vector<long>> awaitMultipleAnswer(std::chrono::milliseconds timeout = std::chrono::seconds(5));
    // The properties our window has now, such as the parts an owner has set.
    std::vector<Atom> windowProperties() const;
    // One of them, deleted as it is read.
    PropertyValue takeWindowProperty(Atom property);
    Atom atomNamed(const std::string& name) const { return client.atom(name); }

    // Starts reading UTF8_STRING, takes the INCR notice and the first chunk, and reads no
    // further; false when the owner did not answer with INCR.
    bool beginIncrAndStall(std::chrono::milliseconds timeout = std::chrono::seconds(5));
    // Then, later, reads on: takes the chunk waiting since and asks for the next; true when
    // the owner still sends one. It would have by the time it answers `witness`, which asks
    // for the clipboard after the next chunk was asked for.
    bool resumeStalledRead(ClipboardClient& witness);
    // Asks for UTF8_STRING and does not wait for the answer.
    void requestWithoutWaiting();
    // Destroys the requestor window, as a program that quits does; nothing works after it.
    // The connection stays, so no later client is given the same window number.
    void vanish();

    bool takeClipboard(const std::string& text);   // true once this client owns it
    // Serves our own text until a client has asked for it as UTF8_STRING, as a paste does;
    // false when none asked within `timeout`.
    bool serveTextOnce(std::chrono::milliseconds timeout = std::chrono::seconds(5));
    Window clipboardOwner();                        // None when nobody owns it

    // The clipboard manager's side of SAVE_TARGETS: own CLIPBOARD_MANAGER, wait for an
    // owner's request, then either keep its text (read through MULTIPLE as desktop managers
    // do, then own CLIPBOARD with it) or refuse.
    bool becomeClipboardManager();
    bool awaitSaveRequest(std::chrono::milliseconds timeout = std::chrono::seconds(5));
    std::optional<std::string> keepSavedText(std::chrono::milliseconds timeout = std::chrono::seconds(5));
    void refuseSave();
    // As some compositors' managers do: answer that the text was saved, and keep nothing.
    void claimSavedButKeepNothing();

    // What any client can send with XSendEvent: a SelectionClear for CLIPBOARD to `owner`,
    // as if the server had told it someone else took the clipboard.
    void forgeSelectionClear(Window owner);

private:
    using Clock = XClient::Clock;

    Display* display() const { return client.display(); }
    Atom atom(const std::string& name) const { return client.atom(name); }
    // As XClient::nextEvent, serving requests for our own text on the way.
    bool nextEvent(XEvent& event, const std::function<bool(const XEvent&)>& wanted, Clock::time_point deadline);
    void serveOwnText(const XSelectionRequestEvent& request);
    void answerManagerRequest(Atom property);
    bool awaitNotify(Atom target, Clock::time_point deadline, Atom& property);
    bool awaitNewValue(Atom property, Clock::time_point deadline);

    XClient client;
    Atom clipboard = None;
    std::optional<std::string> ownText;            // while this client owns CLIPBOARD
    std::optional<XSelectionRequestEvent> saveRequest;
};
