/*
 * Answers the day and price questions from its arguments alone, keeping no state between calls.
 */
#include "meta/DayRollover.h"

#include "kestrel/ExtensionMethod.h"

namespace MetaGame {

namespace {
constexpr int kLastHourOfOldDay = 22;
constexpr int kFirstHourOfNewDay = 23;
constexpr int64_t kSecondsOfOldDay = 23 * 3600;
} // namespace

Platform::DateTime DayRollover::NextOpening(Platform::DateTime now, int hour) {
    Platform::DateTime today = now.Date().AddHours(hour);
    // At exactly hour:00 the result is now itself, not tomorrow.
    return today < now ? today.AddDays(1) : today;
}

bool DayRollover::StartsNewDay(Platform::DateTime lastPlay, Platform::DateTime now) {
    if (lastPlay.Date() == now.Date())
        return lastPlay.Hour() <= kLastHourOfOldDay && now.Hour() >= kFirstHourOfNewDay;
    if (now.SecondsSince(lastPlay) > kSecondsOfOldDay) return true;
    // Within 23 hours across midnight, the last play's hour decides: 22:10 to 01:00 starts a new
    // day, 23:30 to 08:00 does not.
    return lastPlay.Hour() <= kLastHourOfOldDay;
}

int32_t DayRollover::PlayCost(std::string_view priceList, int32_t index) {
    if (index < 0) return kNoPrice;
    size_t start = 0;
    for (int32_t i = 0; i < index; ++i) {
        size_t next = priceList.find(';', start);
        if (next == std::string_view::npos) return kNoPrice;
        start = next + 1;
    }
    // For "10;20;30" and index 1, start is 3 and end is 5. After the last element end is npos, and
    // substr stops at the list's end.
    size_t end = priceList.find(';', start);
    return KestrelUtil::ExtensionMethod::IntValue(priceList.substr(start, end - start));
}

} // namespace MetaGame
