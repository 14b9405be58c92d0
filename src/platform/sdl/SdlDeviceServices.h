#pragma once
// Device facts on the desktop through SDL: the system's preferred locale, network reachability
// (assumed; requests report their own failures) and opening addresses in the system's handler.

#include <optional>

#include "platform/core/Services.h"

namespace Platform::Sdl {

class SdlDeviceServices : public Core::DeviceServices {
public:
    SdlDeviceServices() = default;
    // A device that pretends to have another locale or no network, for trying the game out.
    SdlDeviceServices(DeviceLocale locale, bool network)
        : locale_(std::move(locale)), network_(network) {}

    DeviceLocale SystemLocale() override;
    bool IsNetworkReachable() override { return network_; }
    void OpenURL(const std::string& url) override;

private:
    std::optional<DeviceLocale> locale_;
    bool network_ = true;
};

} // namespace Platform::Sdl
