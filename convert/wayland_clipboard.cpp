/*
 * Puts text on a Wayland clipboard and leaves a detached process to serve it. copyThroughWayland
 * first binds the needed globals on a short-lived connection, so that a missing protocol is
 * reported by name, then starts keepWaylandClipboard and waits on a pipe for its one-byte verdict.
 * The keeper connects anew, offers the text as a data source and enters serveUntilReplaced. There
 * the listener callbacks and the poll loop share one Keeper: sendText queues a Reader for each
 * paste, serveReader writes what it can take, and a cancelled source or finished device sets the
 * flag that ends the loop.
 */
#include "convert/wayland_clipboard.h"

#include "convert/data_control_protocol.h"
#include "convert/display_opening_failure.h"
#include "platform/x11/detached_process.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <list>
#include <memory>
#include <poll.h>
#include <unistd.h>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

constexpr std::chrono::milliseconds KeeperStartTimeout{2000};
// A reader that has taken nothing for this long is dropped, as the X11 owner drops one.
constexpr std::chrono::seconds StalledReaderTimeout{10};
// sendText ignores which type was asked for and sends the same bytes for all, so a type listed
// here must fit the unconverted text.
const char* const OfferedTypes[] = {"text/plain;charset=utf-8", "text/plain", "UTF8_STRING", "TEXT"};

// The globals this needs, bound on one connection.
struct Globals {
    ~Globals()
    {
        if (manager != nullptr)
            wl_proxy_marshal_flags(manager, data_control::ManagerDestroy, nullptr, data_control::Version,
                                   WL_MARSHAL_FLAG_DESTROY);
        if (seat != nullptr)
            wl_proxy_destroy(seat);   // version 1 has no release request
        if (registry != nullptr)
            wl_registry_destroy(registry);
    }

    wl_registry* registry = nullptr;
    const DataControlProtocol* protocol = nullptr;
    wl_proxy* manager = nullptr;
    wl_proxy* seat = nullptr;
    uint32_t seatName = 0;
    uint32_t managerName = 0;
};

void announceGlobal(void* data, wl_registry*, uint32_t name, const char* interface, uint32_t)
{
    auto& globals = *static_cast<Globals*>(data);
    if (std::strcmp(interface, wl_seat_interface.name) == 0 && globals.seatName == 0)
        globals.seatName = name;
    std::size_t count = 0;
    const DataControlProtocol* protocols = dataControlProtocols(count);
    for (std::size_t i = 0; i < count; ++i) {
        // Globals may be announced in any order, so an earlier row of the table replaces a later
        // one already noted: after row 1, row 0 is taken, but after row 0, row 1 is not.
        const bool preferred = globals.protocol == nullptr || &protocols[i] < globals.protocol;
        if (std::strcmp(interface, protocols[i].managerName) == 0 && preferred) {
            globals.protocol = &protocols[i];
            globals.managerName = name;
        }
    }
}

void removeGlobal(void*, wl_registry*, uint32_t) {}

const wl_registry_listener registryListener{announceGlobal, removeGlobal};

// Empty when both the seat and a data-control manager are bound, else what is missing.
std::string bindGlobals(wl_display* display, Globals& globals)
{
    globals.registry = wl_display_get_registry(display);
    wl_registry* registry = globals.registry;
    wl_registry_add_listener(registry, &registryListener, &globals);
    // The listener runs only while events are dispatched. After the roundtrip the compositor's
    // globals have been announced, so a null protocol or a zero seatName means not offered.
    if (wl_display_roundtrip(display) < 0)
        return "the Wayland compositor closed the connection";
    if (globals.protocol == nullptr)
        return "the Wayland compositor offers no clipboard control protocol (neither ext-data-control-v1 nor "
               "zwlr_data_control_manager_v1)";
    if (globals.seatName == 0)
        return "the Wayland compositor offers no seat whose clipboard could be set";
    globals.manager = static_cast<wl_proxy*>(
        wl_registry_bind(registry, globals.managerName, globals.protocol->manager, data_control::Version));
    globals.seat = static_cast<wl_proxy*>(wl_registry_bind(registry, globals.seatName, &wl_seat_interface, 1));
    return "";
}

// One reader of the text: the descriptor the compositor passed, written without blocking.
struct Reader {
    int descriptor = -1;
    std::size_t sent = 0;
    Clock::time_point lastProgress;
};

// Shared by the poll loop and the callbacks, which get its address as their data pointer; it must
// therefore stay in place while the proxies can still deliver events.
struct Keeper {
    std::shared_ptr<const std::string> text;
    std::list<Reader> readers;
    wl_proxy* selectionOffer = nullptr;
    wl_proxy* primaryOffer = nullptr;
    bool ended = false;
};

void destroyOffer(wl_proxy*& offer)
{
    if (offer != nullptr)
        wl_proxy_marshal_flags(offer, data_control::OfferDestroy, nullptr, data_control::Version,
                               WL_MARSHAL_FLAG_DESTROY);
    offer = nullptr;
}

void sendText(void* data, wl_proxy*, const char*, int32_t descriptor)
{
    auto& keeper = *static_cast<Keeper*>(data);
    // A blocking write to a slow reader would hold up the whole loop, the compositor's events and
    // the other readers included.
    fcntl(descriptor, F_SETFL, fcntl(descriptor, F_GETFL) | O_NONBLOCK);
    keeper.readers.push_back({descriptor, 0, Clock::now()});
}

void sourceCancelled(void* data, wl_proxy*)
{
    static_cast<Keeper*>(data)->ended = true;
}

// Offers of other clients' selections: this process reads none, but must let go of each.
void introduceOffer(void*, wl_proxy*, wl_proxy*) {}
void selectionChanged(void* data, wl_proxy*, wl_proxy* offer)
{
    auto& keeper = *static_cast<Keeper*>(data);
    destroyOffer(keeper.selectionOffer);
    keeper.selectionOffer = offer;
}
void primarySelectionChanged(void* data, wl_proxy*, wl_proxy* offer)
{
    auto& keeper = *static_cast<Keeper*>(data);
    destroyOffer(keeper.primaryOffer);
    keeper.primaryOffer = offer;
}
void deviceFinished(void* data, wl_proxy*)
{
    static_cast<Keeper*>(data)->ended = true;
}

const data_control::SourceListener sourceListener{sendText, sourceCancelled};
const data_control::DeviceListener deviceListener{introduceOffer, selectionChanged, deviceFinished,
                                                  primarySelectionChanged};

// libwayland takes a listener as an array of functions, whatever the table's type.
template <typename Listener>
void addListener(wl_proxy* proxy, const Listener* listener, Keeper& keeper)
{
    wl_proxy_add_listener(proxy, reinterpret_cast<void (**)(void)>(const_cast<Listener*>(listener)), &keeper);
}

// Writes what the reader can take now; false once it is done with (all sent, gone or stalled).
bool serveReader(Keeper& keeper, Reader& reader, bool writable)
{
    const std::string& text = *keeper.text;
    // Writes until the descriptor is full: 100000 bytes for a pipe with room for 65536 leave sent
    // at 65536, then EAGAIN ends the loop and the next POLLOUT goes on from there.
    while (writable && reader.sent < text.size()) {
        const ssize_t count = write(reader.descriptor, text.data() + reader.sent, text.size() - reader.sent);
        if (count > 0) {
            reader.sent += static_cast<std::size_t>(count);
            reader.lastProgress = Clock::now();
        } else if (count < 0 && errno == EINTR) {
            continue;
        } else if (count < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            break;
        } else {
            return false;
        }
    }
    // Checked for readers that are not writable as well, which is how a stalled one is found. An
    // empty text is done at once, and closing the descriptor tells the reader so.
    return reader.sent < text.size() && Clock::now() - reader.lastProgress < StalledReaderTimeout;
}

// Wakes the loop when the longest idle reader is due to be dropped: one idle for 7 s of the 10
// gives 3000 ms. Without readers there is nothing to time, and -1 waits for events alone.
int pollTimeout(const Keeper& keeper)
{
    if (keeper.readers.empty())
        return -1;
    Clock::time_point oldest = keeper.readers.front().lastProgress;
    for (const Reader& reader : keeper.readers)
        oldest = std::min(oldest, reader.lastProgress);
    // Rounded up, since 0.4 ms cut to 0 would make poll spin until the limit; an overdue reader
    // gives 0, as a negative time would mean no limit.
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(oldest + StalledReaderTimeout - Clock::now());
    return static_cast<int>(std::max<long>(left.count(), 0));
}

// Until another client sets the clipboard or the compositor goes: the connection and every
// reader in one poll.
void serveUntilReplaced(wl_display* display, Keeper& keeper)
{
    while (!keeper.ended) {
        // prepare_read refuses while events are queued; they are dispatched first, or poll could
        // sleep over events already read from the socket. Once it succeeds, each path must read or
        // cancel.
        while (wl_display_prepare_read(display) != 0)
            wl_display_dispatch_pending(display);
        wl_display_flush(display);
        std::vector<pollfd> watched{{wl_display_get_fd(display), POLLIN, 0}};
        for (const Reader& reader : keeper.readers)
            watched.push_back({reader.descriptor, POLLOUT, 0});
        if (poll(watched.data(), watched.size(), pollTimeout(keeper)) < 0 && errno != EINTR) {
            wl_display_cancel_read(display);
            return;
        }
        if ((watched[0].revents & POLLIN) != 0) {
            if (wl_display_read_events(display) < 0)
                return;
        } else {
            wl_display_cancel_read(display);
        }
        if ((watched[0].revents & (POLLERR | POLLHUP)) != 0 || wl_display_dispatch_pending(display) < 0)
            return;
        std::size_t index = 1;
        for (auto reader = keeper.readers.begin(); reader != keeper.readers.end(); ++index) {
            // Readers queued by the dispatch above have no entry in watched: with two polled
            // readers it holds 3 entries, and a new third reader meets index 3. It counts as not
            // writable until the next round. POLLERR is let through so that the write fails and
            // the reader is dropped.
            const bool writable = index < watched.size() && (watched[index].revents & (POLLOUT | POLLERR)) != 0;
            if (serveReader(keeper, *reader, writable)) {
                ++reader;
                continue;
            }
            close(reader->descriptor);
            reader = keeper.readers.erase(reader);
        }
    }
}

// The detached keeper: its own connection, its own source; reports '1' once the compositor
// has taken the selection, then serves it.
[[noreturn]] void keepWaylandClipboard(std::shared_ptr<const std::string> text, int reportDescriptor)
{
    signal(SIGPIPE, SIG_IGN);   // a reader that leaves early must not end us
    wl_display* display = wl_display_connect(nullptr);
    Globals globals;
    Keeper keeper{std::move(text), {}, nullptr, nullptr, false};
    bool holding = display != nullptr && bindGlobals(display, globals).empty();
    if (holding) {
        auto* source = wl_proxy_marshal_flags(globals.manager, data_control::ManagerCreateDataSource,
                                              globals.protocol->source, data_control::Version, 0, nullptr);
        addListener(source, &sourceListener, keeper);
        // The types must come before the selection is set; the protocol treats a later offer as an
        // error.
        for (const char* type : OfferedTypes)
            wl_proxy_marshal_flags(source, data_control::SourceOffer, nullptr, data_control::Version, 0, type);
        auto* device = wl_proxy_marshal_flags(globals.manager, data_control::ManagerGetDataDevice,
                                              globals.protocol->device, data_control::Version, 0, nullptr,
                                              globals.seat);
        addListener(device, &deviceListener, keeper);
        wl_proxy_marshal_flags(device, data_control::DeviceSetSelection, nullptr, data_control::Version, 0, source);
        // The requests above are only buffered until this roundtrip, which sends them and waits
        // for them to be handled, so success is not reported too early.
        holding = wl_display_roundtrip(display) >= 0 && !keeper.ended;
    }
    const char word = holding ? '1' : '0';
    [[maybe_unused]] const ssize_t reported = write(reportDescriptor, &word, 1);
    close(reportDescriptor);
    if (holding)
        serveUntilReplaced(display, keeper);
    // _exit skips the exit handlers and stdio buffers copied from the starting process, which are
    // that process's to run and flush.
    _exit(0);
}

}  // namespace

std::string copyThroughWayland(std::string text)
{
    wl_display* display = wl_display_connect(nullptr);
    if (display == nullptr)
        return displayOpeningFailure(std::string("the Wayland display \"") + std::getenv("WAYLAND_DISPLAY") + "\"",
                                     " for the clipboard");
    std::string problem;
    {
        // Has its own block, because the proxies must be destroyed before the display is
        // disconnected.
        Globals globals;
        problem = bindGlobals(display, globals);
    }
    wl_display_disconnect(display);
    if (!problem.empty())
        return problem;

    int report[2];
    if (pipe2(report, O_CLOEXEC) != 0)
        return std::string("no pipe to the process that would keep the text: ") + std::strerror(errno);
    auto shared = std::make_shared<const std::string>(std::move(text));
    const bool started =
        platform::runDetached([&] { keepWaylandClipboard(shared, platform::detachedKeptDescriptor); }, report[1]);
    // With the write end still open here, a keeper that died silently would give no hang-up, and
    // the poll below would wait its full time.
    close(report[1]);
    char word = '0';
    if (started) {
        pollfd ready{report[0], POLLIN, 0};
        while (poll(&ready, 1, static_cast<int>(KeeperStartTimeout.count())) < 0 && errno == EINTR) {
        }
        // A keeper that ended without a word shows as POLLHUP without POLLIN; this, a timeout and
        // a failed read all leave '0'.
        if ((ready.revents & POLLIN) == 0 || read(report[0], &word, 1) != 1)
            word = '0';
    }
    close(report[0]);
    if (!started)
        return "the process that would keep the text could not be started";
    return word == '1' ? "" : "the Wayland compositor did not take the clipboard";
}
