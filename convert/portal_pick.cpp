#include "convert/portal_pick.h"

#include "convert/screen_colour.h"

#include <systemd/sd-bus.h>

#include <cerrno>
#include <cstring>
#include <optional>
#include <poll.h>
#include <time.h>
#include <random>
#include <string>
#include <string_view>

namespace {

constexpr const char* PortalService = "org.freedesktop.portal.Desktop";
constexpr const char* PortalObject = "/org/freedesktop/portal/desktop";
constexpr const char* ScreenshotInterface = "org.freedesktop.portal.Screenshot";
constexpr const char* RequestInterface = "org.freedesktop.portal.Request";
constexpr std::uint64_t CloseTimeoutMicroseconds = 1'000'000;
constexpr std::uint64_t MicrosecondsPerMillisecond = 1000;

// The Request's Response codes.
constexpr unsigned ResponseSuccess = 0;
constexpr unsigned ResponseCancelled = 1;

struct PendingPick {
    std::string handle;          // the Request object, once the portal has named it
    std::string portal;          // the portal's unique bus name
    std::optional<PickResult> result;
};

PickResult failed(std::string why)
{
    return {PickResult::Outcome::Failed, 0, std::move(why)};
}

// Unguessable, as the Request documentation asks, and a valid object path element.
std::string requestToken()
{
    std::random_device random;
    return "quorvel_" + std::to_string(random()) + "_" + std::to_string(random());
}

// The handle the portal gives a request with `token` from the caller with `uniqueName`.
std::string expectedHandle(std::string_view uniqueName, const std::string& token)
{
    std::string sender(uniqueName.substr(1));
    for (char& c : sender)
        if (c == '.')
            c = '_';
    return std::string(PortalObject) + "/request/" + sender + "/" + token;
}

// The "color" entry of a Response's results: (ddd), red, green and blue from 0 to 1.
PickResult resultOfResponse(sd_bus_message* message)
{
    unsigned response = 0;
    if (sd_bus_message_read(message, "u", &response) < 0)
        return failed("the desktop portal's answer could not be read");
    if (response == ResponseCancelled)
        return {PickResult::Outcome::Cancelled, 0, {}};
    if (response != ResponseSuccess)
        return failed("the desktop portal ended the pick without a colour");
    std::optional<Color24> colour;
    bool readable = sd_bus_message_enter_container(message, SD_BUS_TYPE_ARRAY, "{sv}") > 0;
    while (readable && sd_bus_message_enter_container(message, SD_BUS_TYPE_DICT_ENTRY, "sv") > 0) {
        const char* key = nullptr;
        readable = sd_bus_message_read(message, "s", &key) >= 0;
        if (readable && std::strcmp(key, "color") == 0 &&
            sd_bus_message_enter_container(message, SD_BUS_TYPE_VARIANT, "(ddd)") > 0) {
            double red = 0, green = 0, blue = 0;
            readable = sd_bus_message_read(message, "(ddd)", &red, &green, &blue) >= 0;
            colour = colourOfFractions(red, green, blue);
            readable = readable && sd_bus_message_exit_container(message) >= 0;
        } else if (readable) {
            readable = sd_bus_message_skip(message, "v") >= 0;
        }
        readable = readable && sd_bus_message_exit_container(message) >= 0;
    }
    if (!colour)
        return failed("the desktop portal answered without a colour");
    return {PickResult::Outcome::Picked, *colour, "from the desktop portal"};
}

// Every Response on the bus comes here: an older portal may name its Request otherwise
// than the token says, so the handle it returned is what counts, from the portal itself.
int onResponse(sd_bus_message* message, void* data, sd_bus_error*)
{
    auto& pick = *static_cast<PendingPick*>(data);
    const char* sender = sd_bus_message_get_sender(message);
    if (pick.result || pick.handle != sd_bus_message_get_path(message) || sender == nullptr || pick.portal != sender)
        return 0;
    pick.result = resultOfResponse(message);
    return 0;
}

// A portal that ends (or crashes) while the user picks would leave us waiting forever.
int onNameOwnerChanged(sd_bus_message* message, void* data, sd_bus_error*)
{
    auto& pick = *static_cast<PendingPick*>(data);
    const char* name = nullptr;
    const char* oldOwner = nullptr;
    const char* newOwner = nullptr;
    if (sd_bus_message_read(message, "sss", &name, &oldOwner, &newOwner) >= 0 && !pick.result &&
        !pick.portal.empty() && pick.portal == name && *newOwner == '\0')
        pick.result = failed("the desktop portal went away before it answered");
    return 0;
}

std::string callFailure(const sd_bus_error& error, int code)
{
    if (sd_bus_error_has_names(&error, SD_BUS_ERROR_SERVICE_UNKNOWN, SD_BUS_ERROR_NAME_HAS_NO_OWNER))
        return "no desktop portal answered on the session bus (is xdg-desktop-portal installed?)";
    if (sd_bus_error_has_names(&error, SD_BUS_ERROR_UNKNOWN_METHOD, SD_BUS_ERROR_UNKNOWN_INTERFACE,
                               SD_BUS_ERROR_UNKNOWN_OBJECT))
        return "the desktop portal cannot pick colours";
    if (sd_bus_error_has_names(&error, SD_BUS_ERROR_NO_REPLY, SD_BUS_ERROR_TIMEOUT))
        return "the desktop portal did not answer";
    return std::string("the desktop portal refused the pick: ") +
           (error.message ? error.message : std::strerror(-code));
}

// Runs the bus until the pick has a result or a signal comes; false on a signal.
bool awaitResult(sd_bus* bus, PendingPick& pick, const SignalWatch& signals)
{
    while (!pick.result) {
        const int processed = sd_bus_process(bus, nullptr);
        if (processed < 0) {
            pick.result = failed("the session bus connection was lost");
            break;
        }
        if (processed > 0)
            continue;
        if (signals.received() != 0)
            return false;
        std::uint64_t deadline = UINT64_MAX;   // CLOCK_MONOTONIC, in microseconds
        sd_bus_get_timeout(bus, &deadline);
        int wait = -1;
        if (deadline != UINT64_MAX) {
            timespec now{};
            clock_gettime(CLOCK_MONOTONIC, &now);
            const std::uint64_t nowMicroseconds = static_cast<std::uint64_t>(now.tv_sec) * 1'000'000 +
                                                  static_cast<std::uint64_t>(now.tv_nsec) / 1000;
            wait = deadline <= nowMicroseconds
                       ? 0
                       : static_cast<int>((deadline - nowMicroseconds + MicrosecondsPerMillisecond - 1) /
                                          MicrosecondsPerMillisecond);
        }
        pollfd watched[] = {{sd_bus_get_fd(bus), static_cast<short>(sd_bus_get_events(bus)), 0},
                            {signals.descriptor(), POLLIN, 0}};
        poll(watched, signals.descriptor() >= 0 ? 2 : 1, wait);
    }
    return true;
}

PickResult pickOnBus(sd_bus* bus, const SignalWatch& signals)
{
    PendingPick pick;
    const char* uniqueName = nullptr;
    if (sd_bus_get_unique_name(bus, &uniqueName) < 0)
        return failed("the session bus gave this program no name");
    const std::string token = requestToken();
    sd_bus_slot* responses = nullptr;
    sd_bus_slot* owners = nullptr;
    if (sd_bus_match_signal(bus, &responses, nullptr, nullptr, RequestInterface, "Response", onResponse, &pick) < 0 ||
        sd_bus_match_signal(bus, &owners, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
                            "NameOwnerChanged", onNameOwnerChanged, &pick) < 0) {
        sd_bus_slot_unref(responses);
        return failed("the session bus refused to pass on the portal's answer");
    }
    pick.handle = expectedHandle(uniqueName, token);

    sd_bus_error error = SD_BUS_ERROR_NULL;
    sd_bus_message* reply = nullptr;
    const int called = sd_bus_call_method(bus, PortalService, PortalObject, ScreenshotInterface, "PickColor", &error,
                                          &reply, "sa{sv}", "", 1, "handle_token", "s", token.c_str());
    // A signal can cut the call itself short; the portal has made the request all the same,
    // under the handle the token gives, and it must be closed like one that is waiting.
    const bool interrupted = called < 0 && signals.received() != 0;
    if (called < 0 && !interrupted) {
        pick.result = failed(callFailure(error, called));
    } else {
        const char* handle = nullptr;
        if (!interrupted && sd_bus_message_read(reply, "o", &handle) >= 0)
            pick.handle = handle;
        if (!interrupted && sd_bus_message_get_sender(reply))
            pick.portal = sd_bus_message_get_sender(reply);
        if (interrupted || !awaitResult(bus, pick, signals)) {
            // Ends the portal's dialog too: nobody will read its answer.
            sd_bus_set_method_call_timeout(bus, CloseTimeoutMicroseconds);
            sd_bus_call_method(bus, PortalService, pick.handle.c_str(), RequestInterface, "Close", nullptr, nullptr, "");
            pick.result = PickResult{PickResult::Outcome::Interrupted, 0, {}};
        }
    }
    sd_bus_message_unref(reply);
    sd_bus_error_free(&error);
    sd_bus_slot_unref(owners);
    sd_bus_slot_unref(responses);
    return *pick.result;
}

}  // namespace

PickResult pickThroughPortal(const SignalWatch& signals)
{
    sd_bus* bus = nullptr;
    const int opened = sd_bus_open_user(&bus);
    if (opened < 0)
        return failed(std::string("there is no session bus to reach the desktop portal: ") + std::strerror(-opened));
    const PickResult result = pickOnBus(bus, signals);
    sd_bus_flush_close_unref(bus);
    return result;
}
