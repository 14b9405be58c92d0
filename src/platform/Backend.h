#pragma once
// The online backend as game code sees it: whether its services can run on this device, and
// values of its realtime database (one node with its children, each as raw JSON text, the way a
// REST read of the node returns it).

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace Platform {

// The outcome of the backend's dependency check; only Available lets its services run.
enum class DependencyStatus {
    Available,
    UnavailableDisabled,
    UnavailableInvalid,
    UnavailableMissing,
    UnavailablePermission,
    UnavailableUpdateRequired,
    UnavailableUpdating,
    UnavailableOther,
};

class Backend {
public:
    // Checks, and where it can fixes, what the backend needs on this device; done receives the
    // status on the main thread.
    static void CheckAndFixDependencies(std::function<void(DependencyStatus)> done);
    static std::string_view StatusName(DependencyStatus status);
};

struct DataSnapshot {
    struct Child {
        std::string key;
        std::string rawJson;
    };

    std::string key;     // the node's last path segment
    std::string rawJson; // the node's own JSON text; empty when it does not exist
    bool exists = false;
    std::vector<Child> children; // an object's members (an array's items keyed "0", "1", ...)

    // The snapshot of a node from the body of a REST read: "null" (or a body that is not JSON)
    // is a node that does not exist.
    static DataSnapshot FromRestReply(std::string key, std::string_view body) {
        DataSnapshot snapshot;
        snapshot.key = std::move(key);
        if (NestsTooDeep(body)) return snapshot;
        auto json = nlohmann::ordered_json::parse(body.begin(), body.end(), nullptr, false);
        if (json.is_discarded() || json.is_null()) return snapshot;
        snapshot.exists = true;
        snapshot.rawJson = std::string(body);
        auto dump = [](const nlohmann::ordered_json& j) {
            return j.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
        };
        if (json.is_object()) {
            for (auto& [name, value] : json.items())
                snapshot.children.push_back({name, dump(value)});
        } else if (json.is_array()) {
            for (size_t i = 0; i < json.size(); ++i)
                snapshot.children.push_back({std::to_string(i), dump(json[i])});
        }
        return snapshot;
    }

private:
    // Database nodes nest a few levels; a far deeper body is refused before the recursive
    // writer could run off the stack.
    static bool NestsTooDeep(std::string_view text) {
        int depth = 0;
        bool inString = false;
        for (size_t i = 0; i < text.size(); ++i) {
            char c = text[i];
            if (inString) {
                if (c == '\\')
                    ++i;
                else if (c == '"')
                    inString = false;
            } else if (c == '"') {
                inString = true;
            } else if (c == '[' || c == '{') {
                if (++depth > 64) return true;
            } else if (c == ']' || c == '}') {
                --depth;
            }
        }
        return false;
    }
};

} // namespace Platform
