#pragma once
// Device facts on the desktop through SDL: the system's preferred locale, network reachability
// (assumed; requests report their own failures) and opening addresses in the system's handler.

#include "platform/core/Services.h"

namespace Platform::Sdl {

class SdlDeviceServices : public Core::DeviceServices {
public:
    DeviceLocale SystemLocale() override;
    bool IsNetworkReachable() override { return true; }
    void OpenURL(const std::string& url) override;
};

} // namespace Platform::Sdl
