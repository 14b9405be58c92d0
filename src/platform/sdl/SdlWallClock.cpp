/*
 * Turns the system clock's time into a DateTime of local civil fields.
 */
#include "platform/sdl/SdlWallClock.h"

#include <chrono>
#include <ctime>

namespace Platform::Sdl {

DateTime SdlWallClock::Now() {
    std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm local{};
    localtime_r(&now, &local);
    // tm counts years from 1900 and months from 0.
    return DateTime::FromCivil(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour,
                               local.tm_min, local.tm_sec);
}

} // namespace Platform::Sdl
