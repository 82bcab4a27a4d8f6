/*
 * Builds by hand the libwayland interface tables of two data-control protocols that share their
 * messages and differ in interface names and in the signature of the primary selection. Each
 * Family object holds one protocol's tables, and the protocols array gathers pointers into both
 * objects for the caller. The objects are defined before the array and keep their addresses for
 * the whole run.
 */
#include "convert/data_control_protocol.h"

#include <cstddef>
#include <iterator>

namespace {

// One protocol's four interfaces, wired to each other as the protocol's signatures say.
// `primarySignature` differs: the wlroots device has primary selections from version 2 on.
struct Family {
    // The tables point into this very object, so a copied Family would still refer to the first
    // one. A message's place in its array is its opcode, so the entries must keep the protocol's
    // order.
    Family(const char* manager, const char* device, const char* source, const char* offer,
           const char* primarySignature)
    {
        sourceType[0] = &sourceInterface;
        deviceTypes[0] = &deviceInterface;
        deviceTypes[1] = &wl_seat_interface;
        offerType[0] = &offerInterface;
        managerRequests[0] = {"create_data_source", "n", sourceType};
        managerRequests[1] = {"get_data_device", "no", deviceTypes};
        managerRequests[2] = {"destroy", "", noTypes};
        deviceRequests[0] = {"set_selection", "?o", sourceType};
        deviceRequests[1] = {"destroy", "", noTypes};
        deviceRequests[2] = {"set_primary_selection", primarySignature, sourceType};
        deviceEvents[0] = {"data_offer", "n", offerType};
        deviceEvents[1] = {"selection", "?o", offerType};
        deviceEvents[2] = {"finished", "", noTypes};
        deviceEvents[3] = {"primary_selection", primarySignature, offerType};
        sourceRequests[0] = {"offer", "s", noTypes};
        sourceRequests[1] = {"destroy", "", noTypes};
        sourceEvents[0] = {"send", "sh", noTypes};
        sourceEvents[1] = {"cancelled", "", noTypes};
        offerRequests[0] = {"receive", "sh", noTypes};
        offerRequests[1] = {"destroy", "", noTypes};
        offerEvents[0] = {"offer", "s", noTypes};
        // After the name come the version, the request count and the event count; each count must
        // match its array, as a manager's 3 requests and 0 events do.
        managerInterface = {manager, 1, 3, managerRequests, 0, nullptr};
        deviceInterface = {device, 1, 3, deviceRequests, 4, deviceEvents};
        sourceInterface = {source, 1, 2, sourceRequests, 2, sourceEvents};
        offerInterface = {offer, 1, 2, offerRequests, 1, offerEvents};
    }

    // libwayland looks up one type per argument, so two nulls cover the longest signature used
    // with it, "sh".
    const wl_interface* noTypes[2] = {nullptr, nullptr};
    const wl_interface* sourceType[1]{};
    const wl_interface* deviceTypes[2]{};
    const wl_interface* offerType[1]{};
    wl_message managerRequests[3]{};
    wl_message deviceRequests[3]{};
    wl_message deviceEvents[4]{};
    wl_message sourceRequests[2]{};
    wl_message sourceEvents[2]{};
    wl_message offerRequests[2]{};
    wl_message offerEvents[1]{};
    wl_interface managerInterface{};
    wl_interface deviceInterface{};
    wl_interface sourceInterface{};
    wl_interface offerInterface{};
};

Family ext("ext_data_control_manager_v1", "ext_data_control_device_v1", "ext_data_control_source_v1",
                 "ext_data_control_offer_v1", "?o");
// The leading 2 marks the primary selection messages as existing since version 2; the "?" lets the
// object be null.
Family wlr("zwlr_data_control_manager_v1", "zwlr_data_control_device_v1", "zwlr_data_control_source_v1",
                 "zwlr_data_control_offer_v1", "2?o");

const DataControlProtocol protocols[] = {
    {"ext_data_control_manager_v1", &ext.managerInterface, &ext.deviceInterface, &ext.sourceInterface},
    {"zwlr_data_control_manager_v1", &wlr.managerInterface, &wlr.deviceInterface, &wlr.sourceInterface},
};

}  // namespace

const DataControlProtocol* dataControlProtocols(std::size_t& count)
{
    count = std::size(protocols);
    return protocols;
}
