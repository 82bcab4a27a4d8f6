// The two Wayland protocols through which a client that has no focused window may set the
// clipboard: ext-data-control-v1 and its wlroots forerunner zwlr_data_control_manager_v1,
// which have the same requests and events in the same order. Here are the interface tables
// libwayland-client needs for them (Debian 12 ships neither protocol file) and their opcodes.
#pragma once

#include <wayland-client.h>

#include <cstddef>

struct DataControlProtocol {
    const char* managerName;   // the global the compositor announces
    const wl_interface* manager;
    const wl_interface* device;
    const wl_interface* source;
};

// In the order to prefer them.
const DataControlProtocol* dataControlProtocols(std::size_t& count);

namespace data_control {

inline constexpr uint32_t Version = 1;   // the only one used of either

// Requests, by opcode.
inline constexpr uint32_t ManagerCreateDataSource = 0;
inline constexpr uint32_t ManagerGetDataDevice = 1;
inline constexpr uint32_t ManagerDestroy = 2;
inline constexpr uint32_t DeviceSetSelection = 0;
inline constexpr uint32_t DeviceDestroy = 1;
inline constexpr uint32_t SourceOffer = 0;
inline constexpr uint32_t SourceDestroy = 1;
inline constexpr uint32_t OfferDestroy = 1;

// Events, as listener tables.
struct DeviceListener {
    void (*dataOffer)(void* data, wl_proxy* device, wl_proxy* offer);
    void (*selection)(void* data, wl_proxy* device, wl_proxy* offer);
    void (*finished)(void* data, wl_proxy* device);
    void (*primarySelection)(void* data, wl_proxy* device, wl_proxy* offer);
};
struct SourceListener {
    void (*send)(void* data, wl_proxy* source, const char* mimeType, int32_t descriptor);
    void (*cancelled)(void* data, wl_proxy* source);
};
struct OfferListener {
    void (*offer)(void* data, wl_proxy* offer, const char* mimeType);
};

}  // namespace data_control
