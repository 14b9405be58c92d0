#pragma once
// The headless device: the locale and network reachability that the run's settings give, and
// a URL opener that records each address for `print urls` instead of opening it.

#include <string>
#include <utility>
#include <vector>

#include "platform/core/Services.h"

namespace Platform::Headless {

class DeviceRecorder : public Core::DeviceServices {
public:
    DeviceRecorder(DeviceLocale locale, bool networkReachable)
        : locale_(std::move(locale)), network_(networkReachable) {}

    DeviceLocale SystemLocale() override { return locale_; }
    bool IsNetworkReachable() override { return network_; }
    void OpenURL(const std::string& url) override { urls_.push_back(url); }

    // The addresses opened since the last call.
    std::vector<std::string> TakeUrls() { return std::exchange(urls_, {}); }

private:
    DeviceLocale locale_;
    bool network_;
    std::vector<std::string> urls_;
};

} // namespace Platform::Headless
