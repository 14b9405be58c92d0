// The preference store on any file content: typed reads of whatever it kept, and the text it
// would write back.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/PlayerPrefs.h"
#include "platform/core/CoreState.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    auto& store = Platform::Core::Prefs();
    store.Read(text);
    const auto kept = store.Snapshot();
    for (auto& [key, value] : kept.items()) {
        Platform::PlayerPrefs::GetInt(key, 7);
        Platform::PlayerPrefs::GetFloat(key, 7);
        Platform::PlayerPrefs::GetString(key, "x");
    }
    Platform::PlayerPrefs::SetInt("IsMuteBGM", 1);
    if (!Platform::PlayerPrefs::Snapshot().is_object()) __builtin_trap();
    (void)store.Snapshot().dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
    return 0;
}
