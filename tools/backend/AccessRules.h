#pragma once
// Who may do what in the database (docs/backend.md writes the same rules for a hosted
// deployment). A device's token may:
// - read "connect_reward" and what lies below it;
// - read its own "messages/<device>" (and below), and delete a child "messages/<device>/<id>";
// - write (PUT, PATCH) its own "users/<device>" (and below).
// A device id belongs to the first sign-in that uses it. Everything else, the root included,
// needs the admin key.

#include <optional>
#include <string>

#include "Store.h"

namespace FindletBackend {

struct DeviceAccess {
    // The device whose owner the caller must be; empty when the path belongs to no device.
    std::string device;
};

// What a device token may do with this method on this path; nullopt when it may not.
std::optional<DeviceAccess> DeviceMay(const std::string& method, const Path& path);

} // namespace FindletBackend
