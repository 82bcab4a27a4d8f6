/*
 * Counting takes two steps: the server lists its connections with their process ids, then each
 * connection of the wanted process is asked for its resources by type. The counts are a snapshot
 * that may change between the queries.
 */
#include "x_resources.h"

#include <X11/extensions/XRes.h>

#include <vector>

namespace {

// The resource-id bases of the connections that belong to `pid`.
std::optional<std::vector<XID>> clientBasesOf(Display* display, pid_t pid)
{
    // Client 0 means every connection, and the mask asks for process ids only.
    XResClientIdSpec everyClient{0, XRES_CLIENT_ID_PID_MASK};
    long count = 0;
    XResClientIdValue* ids = nullptr;
    if (XResQueryClientIds(display, 1, &everyClient, &count, &ids) != Success)
        return std::nullopt;
    std::vector<XID> bases;
    for (long i = 0; i < count; ++i) {
        const auto& [clientId, length, value] = ids[i];
        if (XResGetClientPid(&ids[i]) == pid)
            bases.push_back(clientId.client);
    }
    XResClientIdsDestroy(count, ids);
    return bases;
}

}  // namespace

std::optional<ResourceCounts> xResourcesOf(Display* display, pid_t pid)
{
    const std::optional<std::vector<XID>> bases = clientBasesOf(display, pid);
    // A process with no connection gives nothing rather than an empty map.
    if (!bases || bases->empty())
        return std::nullopt;
    ResourceCounts counts;
    for (const XID base : *bases) {
        int typeCount = 0;
        XResType* types = nullptr;
        // One failed query discards the whole count, so a partial sum is never returned.
        if (!XResQueryClientResources(display, base, &typeCount, &types))
            return std::nullopt;
        for (int i = 0; i < typeCount; ++i) {
            char* name = XGetAtomName(display, types[i].resource_type);
            // Adds up across connections: 3 windows on one and 2 on another give 5.
            counts[name ? name : "?"] += static_cast<int>(types[i].count);
            XFree(name);
        }
        XFree(types);
    }
    return counts;
}
