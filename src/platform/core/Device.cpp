/*
 * Answers questions about the device through the services the frontend installed, with a fallback
 * when there are none. The install's identifier is looked up in memory, then in its file, and is
 * generated only when both fail.
 */
#include "platform/Device.h"

#include "platform/FileSystem.h"
#include "platform/Log.h"
#include "platform/Random.h"
#include "platform/core/CoreState.h"
#include "platform/core/EngineCore.h"

namespace Platform {

namespace {
constexpr const char* kDeviceIdFile = "device_id";

// Accepts lower-case hex and exactly 36 characters, so even a trailing newline makes a stored
// identifier invalid.
bool IsUuid(const std::string& text) {
    if (text.size() != 36) return false;
    for (size_t i = 0; i < text.size(); ++i) {
        bool dash = i == 8 || i == 13 || i == 18 || i == 23;
        char c = text[i];
        if (dash ? c != '-' : !((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    }
    return true;
}

std::string NewUuid() {
    static constexpr char kHex[] = "0123456789abcdef";
    uint64_t hi = Random::Next64(), lo = Random::Next64();
    std::string out;
    for (int i = 0; i < 32; ++i) {
        uint64_t word = i < 16 ? hi : lo;
        // Takes the highest nibble first: i = 0 shifts hi by 60, i = 15 by 0, and i = 16 starts
        // again at the top of lo.
        int nibble = int((word >> ((15 - i % 16) * 4)) & 0xF);
        if (i == 12) nibble = 4;                    // version 4: random
        if (i == 16) nibble = (nibble & 0x3) | 0x8; // RFC 4122 variant
        // Dashes before digits 8, 12, 16 and 20 land at text positions 8, 13, 18 and 23, where
        // IsUuid expects them.
        if (i == 8 || i == 12 || i == 16 || i == 20) out += '-';
        out += kHex[nibble];
    }
    return out;
}

// The frontend's device services; none before an engine exists.
Core::DeviceServices* Services() {
    auto* engine = Core::EngineCore::Get();
    return engine ? engine->deviceServices() : nullptr;
}

bool AllowedScheme(const std::string& url) {
    for (const char* scheme : {"http://", "https://", "mailto:"})
        if (url.rfind(scheme, 0) == 0) return true;
    return false;
}
} // namespace

DeviceLocale Device::SystemLocale() {
    auto* services = Services();
    return services ? services->SystemLocale() : DeviceLocale{"en", "US"};
}

const std::string& Device::UniqueIdentifier() {
    // A reference into the engine's state, so assigning id below also fills the cache for later
    // calls.
    auto& id = Core::App().deviceId;
    if (!id.empty()) return id;
    // Generated once per install and kept, like a phone's vendor identifier.
    std::string path = FileSystem::DataPath(kDeviceIdFile);
    if (auto stored = FileSystem::ReadFile(path); stored && IsUuid(*stored)) {
        id = *stored;
        return id;
    }
    id = NewUuid();
    FileSystem::WriteFileAtomic(path, id);
    return id;
}

bool Device::IsNetworkReachable() {
    auto* services = Services();
    return services && services->IsNetworkReachable();
}

void Device::OpenURL(const std::string& url) {
    if (!AllowedScheme(url)) {
        Log::Error("Refused to open an address that is not http, https or mailto: " + url);
        return;
    }
    if (auto* services = Services()) services->OpenURL(url);
}

} // namespace Platform
