// Test program: a stand-in for the desktop portal on the session bus it is given, offering
// org.freedesktop.portal.Screenshot.PickColor with the Request/Response pattern. How it
// answers is its first argument; every call it takes is written, one per line, to the log
// file named by its second. It prints "ready" once it owns its name.
//   colour R G B        Response 0 with color (R, G, B), each 0-1
//   cancel              Response 1
//   other-handle R G B  as colour, on a Request path of its own, as portals before 0.9 did
//   vanish              answers the call, then ends without a Response
//   hold                answers the call, then waits for Request.Close, which it logs
//   no-pick             offers the interface without PickColor
#include <systemd/sd-bus.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

constexpr const char* PortalObject = "/org/freedesktop/portal/desktop";

struct Portal {
    std::string mode;
    double red = 0, green = 0, blue = 0;
    FILE* log = nullptr;
    sd_bus_slot* request = nullptr;
};

std::string tokenOf(sd_bus_message* call)
{
    std::string token;
    const char* parent = nullptr;
    sd_bus_message_read(call, "s", &parent);
    sd_bus_message_enter_container(call, SD_BUS_TYPE_ARRAY, "{sv}");
    while (sd_bus_message_enter_container(call, SD_BUS_TYPE_DICT_ENTRY, "sv") > 0) {
        const char* key = nullptr;
        sd_bus_message_read(call, "s", &key);
        if (std::strcmp(key, "handle_token") == 0) {
            const char* value = nullptr;
            sd_bus_message_read(call, "v", "s", &value);
            token = value;
        } else {
            sd_bus_message_skip(call, "v");
        }
        sd_bus_message_exit_container(call);
    }
    return token;
}

int onClose(sd_bus_message* call, void* data, sd_bus_error*)
{
    auto& portal = *static_cast<Portal*>(data);
    std::fprintf(portal.log, "Close %s\n", sd_bus_message_get_path(call));
    std::fflush(portal.log);
    sd_bus_reply_method_return(call, "");
    sd_bus_flush(sd_bus_message_get_bus(call));
    std::exit(0);
}

const sd_bus_vtable RequestMethods[] = {
    SD_BUS_VTABLE_START(0),
    SD_BUS_METHOD("Close", "", "", onClose, 0),
    SD_BUS_VTABLE_END,
};

int onPickColor(sd_bus_message* call, void* data, sd_bus_error*)
{
    auto& portal = *static_cast<Portal*>(data);
    sd_bus* bus = sd_bus_message_get_bus(call);
    const std::string token = tokenOf(call);
    std::string sender = sd_bus_message_get_sender(call) + 1;
    for (char& c : sender)
        if (c == '.')
            c = '_';
    const std::string handle = portal.mode == "other-handle" ? std::string(PortalObject) + "/request/legacy/1"
                                                             : std::string(PortalObject) + "/request/" + sender + "/" + token;
    std::fprintf(portal.log, "PickColor token=%s handle=%s\n", token.c_str(), handle.c_str());
    std::fflush(portal.log);
    sd_bus_add_object_vtable(bus, &portal.request, handle.c_str(), "org.freedesktop.portal.Request", RequestMethods,
                             &portal);
    sd_bus_reply_method_return(call, "o", handle.c_str());
    if (portal.mode == "vanish") {
        sd_bus_flush(bus);
        std::exit(0);
    }
    if (portal.mode == "hold")
        return 1;
    sd_bus_message* signal = nullptr;
    sd_bus_message_new_signal(bus, &signal, handle.c_str(), "org.freedesktop.portal.Request", "Response");
    if (portal.mode == "cancel") {
        sd_bus_message_append(signal, "ua{sv}", 1u, 0);
    } else {
        sd_bus_message_append(signal, "u", 0u);
        sd_bus_message_open_container(signal, SD_BUS_TYPE_ARRAY, "{sv}");
        sd_bus_message_append(signal, "{sv}", "other", "s", "ignored");
        sd_bus_message_open_container(signal, SD_BUS_TYPE_DICT_ENTRY, "sv");
        sd_bus_message_append(signal, "s", "color");
        sd_bus_message_open_container(signal, SD_BUS_TYPE_VARIANT, "(ddd)");
        sd_bus_message_append(signal, "(ddd)", portal.red, portal.green, portal.blue);
        sd_bus_message_close_container(signal);
        sd_bus_message_close_container(signal);
        sd_bus_message_close_container(signal);
    }
    sd_bus_send(bus, signal, nullptr);
    sd_bus_message_unref(signal);
    return 1;
}

int onScreenshot(sd_bus_message*, void*, sd_bus_error* error)
{
    return sd_bus_error_set(error, "org.freedesktop.portal.Error.NotAllowed", "not in this test");
}

const sd_bus_vtable PickingMethods[] = {
    SD_BUS_VTABLE_START(0),
    SD_BUS_METHOD("Screenshot", "sa{sv}", "o", onScreenshot, 0),
    SD_BUS_METHOD("PickColor", "sa{sv}", "o", onPickColor, 0),
    SD_BUS_VTABLE_END,
};

const sd_bus_vtable ScreenshotOnlyMethods[] = {
    SD_BUS_VTABLE_START(0),
    SD_BUS_METHOD("Screenshot", "sa{sv}", "o", onScreenshot, 0),
    SD_BUS_VTABLE_END,
};

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 3)
        return 64;
    Portal portal;
    portal.mode = argv[1];
    portal.log = std::fopen(argv[2], "a");
    if ((portal.mode == "colour" || portal.mode == "other-handle") && argc == 6) {
        portal.red = std::strtod(argv[3], nullptr);
        portal.green = std::strtod(argv[4], nullptr);
        portal.blue = std::strtod(argv[5], nullptr);
    }
    sd_bus* bus = nullptr;
    if (portal.log == nullptr || sd_bus_open_user(&bus) < 0)
        return 1;
    const sd_bus_vtable* methods = portal.mode == "no-pick" ? ScreenshotOnlyMethods : PickingMethods;
    if (sd_bus_add_object_vtable(bus, nullptr, PortalObject, "org.freedesktop.portal.Screenshot", methods, &portal) < 0 ||
        sd_bus_request_name(bus, "org.freedesktop.portal.Desktop", 0) < 0)
        return 1;
    std::printf("ready\n");
    std::fflush(stdout);
    for (;;) {
        const int processed = sd_bus_process(bus, nullptr);
        if (processed < 0)
            return 1;
        if (processed == 0 && sd_bus_wait(bus, UINT64_MAX) < 0)
            return 1;
    }
}
