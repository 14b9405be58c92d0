#include "platform/headless/VirtualClock.h"

#include <ctime>

namespace Platform::Headless {

VirtualClock::VirtualClock() {
    std::time_t t = std::time(nullptr);
    std::tm local{};
    localtime_r(&t, &local);
    base_ = DateTime::FromCivil(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
                                local.tm_hour, local.tm_min, local.tm_sec);
}

void VirtualClock::Set(DateTime now) {
    base_ = now;
    frames_ = 0;
}

DateTime VirtualClock::Now() {
    return base_.AddSeconds(frames_ / kFramesPerSecond);
}

} // namespace Platform::Headless
