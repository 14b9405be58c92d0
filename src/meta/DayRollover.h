#pragma once
// The calendar rules of the play flow, free of the screen: when the next day of stages opens,
// when the stages played today count as yesterday's, and what continuing today costs.

#include <cstdint>
#include <limits>
#include <string_view>

#include "platform/DateTime.h"

namespace MetaGame {

class DayRollover {
public:
    // A continue that the price list does not cover can never be afforded.
    static constexpr int32_t kNoPrice = std::numeric_limits<int32_t>::max();

    // Today at hour:00, or tomorrow's when that moment has passed.
    static Platform::DateTime NextOpening(Platform::DateTime now, int hour);

    // Whether a new day starts now for a player whose last first play began at lastPlay:
    // 23:00 has passed since then (on the same date: last play by 22:59 and now 23:00 or
    // later; across dates: more than 23 hours, or the last play at 22:59 or earlier).
    static bool StartsNewDay(Platform::DateTime lastPlay, Platform::DateTime now);

    // Element index of the ";"-separated price list, as a number (0 when it is not one);
    // kNoPrice when the list has no such element.
    static int32_t PlayCost(std::string_view priceList, int32_t index);
};

} // namespace MetaGame
