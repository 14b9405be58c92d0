/*
 * Derives the time from a base moment plus the counted frames in whole seconds, so the host clock
 * is read only at construction.
 */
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
    return NowAfter(0);
}

DateTime VirtualClock::NowAfter(int64_t frames) const {
    // The sum is divided, not its parts: 30 frames counted and 30 asked give one second, not zero.
    return base_.AddSeconds((frames_ + frames) / kFramesPerSecond);
}

DateTime VirtualClock::Latest() {
    return DateTime::FromCivil(9999, 12, 31, 23, 59, 59);
}

} // namespace Platform::Headless
