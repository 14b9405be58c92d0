#pragma once
// The local server's database: one JSON tree addressed by paths of keys, kept in a file that is
// rewritten atomically after every change, so a killed server leaves the old tree or the new.

#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace FindletBackend {

using Json = nlohmann::ordered_json;

class DatabaseTree {
public:
    // Splits a REST path ("messages/ab%2Fc") into decoded keys; nullopt when a key is empty
    // after decoding or holds a character a database key may not.
    static std::optional<std::vector<std::string>> ParsePath(std::string_view path);

    // Loads the data file, or the seed when the data file does not exist. False with a reason.
    bool Open(const std::string& dataFile, const std::string& seedFile, std::string& error);

    Json Get(const std::vector<std::string>& path);
    // Set, merge or remove a node; an empty object or null removes it, and parents left empty
    // go with it, as the hosted database does. False when the file could not be written.
    bool Put(const std::vector<std::string>& path, const Json& value);
    bool Patch(const std::vector<std::string>& path, const Json& members);
    bool Delete(const std::vector<std::string>& path);

    // A new device's first read of its messages node gets the seed's gifts for new devices.
    void GiveNewDeviceGifts(const std::string& deviceId);

private:
    void SetLocked(const std::vector<std::string>& path, const Json& value);
    bool SaveLocked();

    std::mutex mutex_;
    Json root_ = Json::object();
    Json newDeviceGifts_ = Json::object(); // message id -> message
    Json giftedDevices_ = Json::array();
    std::string file_;
};

} // namespace FindletBackend
