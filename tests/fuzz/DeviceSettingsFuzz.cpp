// The device settings file (--settings) on any text: parsed or refused, never a crash.

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/core/FrontendSettings.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    Platform::Core::FrontendSettings settings;
    std::string error;
    bool ok = Platform::Core::FrontendSettings::Parse(text, settings, error);
    if (!ok && error.empty()) __builtin_trap(); // a refusal always says why
    return 0;
}
