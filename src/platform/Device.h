#pragma once
// What the game may ask of the device: its language, its unique identifier (on the desktop
// generated once and kept in the data folder), network reachability and opening a URL.

#include <string>

namespace Platform {

struct DeviceLocale {
    std::string language; // ISO 639-1, lower case: "en", "zh", "ko"
    std::string region;   // ISO 3166-1 or script, as the system gives it: "US", "TW", "Hant"
};

class Device {
public:
    static DeviceLocale SystemLocale();
    static const std::string& UniqueIdentifier(); // a UUID text with dashes
    static bool IsNetworkReachable();
    // Opens http, https and mailto addresses in the system's handler; other schemes are
    // refused with an error line, since addresses can come from server data.
    static void OpenURL(const std::string& url);
};

} // namespace Platform
