// The player record's decoder on any file content: it must refuse or read, never crash, and a
// record it reads must write back to a file that reads as the same record.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "kestrel/ExtensionMethod.h"
#include "player/UserData.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    if (auto decoded = KestrelUtil::ExtensionMethod::DecodeFromBase64(text)) {
        // Decoded text is valid UTF-8, so it must survive the way back unchanged.
        auto again = KestrelUtil::ExtensionMethod::DecodeFromBase64(
            KestrelUtil::ExtensionMethod::EncodeToBase64(*decoded));
        if (!again || *again != *decoded) __builtin_trap();
    }
    if (auto record = UserData::FromFileText(text)) {
        record->ValidateData();
        auto reread = UserData::FromFileText(record->ToFileText());
        if (!reread || reread->ToJson() != record->ToJson()) __builtin_trap();
    }
    return 0;
}
