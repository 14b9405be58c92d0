/*
 * Turns a device token's request into the device whose owner must be asking; an empty device needs
 * no ownership, and nullopt refuses the request.
 */
#include "AccessRules.h"

namespace FindletBackend {

std::optional<DeviceAccess> DeviceMay(const std::string& method, const Path& path) {
    if (path.empty()) return std::nullopt;
    const std::string& top = path[0];
    if (method == "GET" && top == "connect_reward") return DeviceAccess{};
    // The rules below read path[1], so a bare "messages" or "users" stops here.
    if (path.size() < 2) return std::nullopt;
    if (top == "messages" && (method == "GET" || (method == "DELETE" && path.size() == 3)))
        return DeviceAccess{path[1]};
    if (top == "users" && (method == "PUT" || method == "PATCH")) return DeviceAccess{path[1]};
    return std::nullopt;
}

} // namespace FindletBackend
