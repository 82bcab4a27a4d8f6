// Test program: a Wayland compositor that offers a seat and nothing else, so no clipboard
// control protocol. Listens on a fresh socket in XDG_RUNTIME_DIR, writes its name and a line
// end on standard output once clients can connect, and serves until it is ended.
#include <wayland-server.h>

#include <cstdio>

namespace {

void bindSeat(wl_client* client, void*, uint32_t version, uint32_t id)
{
    wl_resource* seat = wl_resource_create(client, &wl_seat_interface, static_cast<int>(version), id);
    if (seat == nullptr)
        wl_client_post_no_memory(client);
}

}  // namespace

int main()
{
    wl_display* display = wl_display_create();
    const char* socket = display != nullptr ? wl_display_add_socket_auto(display) : nullptr;
    if (socket == nullptr)
        return 1;
    wl_global_create(display, &wl_seat_interface, 1, nullptr, bindSeat);
    std::printf("%s\n", socket);
    std::fflush(stdout);
    wl_display_run(display);
    wl_display_destroy(display);
    return 0;
}
