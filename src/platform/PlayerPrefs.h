#pragma once
// The preference store: typed key -> int / float / string, one JSON file in the data folder,
// loaded at start-up and written atomically by Save() (also when the app quits or is paused).

#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace Platform {

class PlayerPrefs {
public:
    static int GetInt(std::string_view key, int defaultValue = 0);
    static float GetFloat(std::string_view key, float defaultValue = 0);
    static std::string GetString(std::string_view key, std::string_view defaultValue = {});
    static void SetInt(std::string_view key, int value);
    static void SetFloat(std::string_view key, float value);
    static void SetString(std::string_view key, std::string_view value);
    static bool HasKey(std::string_view key);
    static void DeleteKey(std::string_view key);
    static void DeleteAll();
    static void Save(); // writes only when something changed since the last write

    static nlohmann::ordered_json Snapshot(); // every key with its stored value
};

} // namespace Platform
