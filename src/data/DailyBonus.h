#pragma once
// The "daily_bonus" table: the prizes of the daily bonus draw, each with its share of the draw.

#include <cstdint>
#include <string>
#include <vector>

#include "data/RewardRow.h"

namespace Server::Static {

struct DailyBonus : RewardRow {
    static constexpr std::string_view TypeName = "Server.Static.DailyBonus";

    float probability = 0; // fraction of 1

    // Today's prize: a uniform value in [0, 1) from the game's random source, in steps of
    // 1/10000, against the running sum of the shares in table order. Null for an empty table.
    static const DailyBonus* GetTodayReward();
    // The row whose running share first exceeds x; the last row when none does. A negative
    // share counts as none, so it cannot shift the rows after it.
    static const DailyBonus* Draw(float x);

    // The shares as the table loader sees them: negative ones, and a sum that is not 1 (the
    // rest of the draw then falls to the last row, or later rows never come up).
    static void CheckTable(const std::vector<const DailyBonus*>& rows,
                           std::vector<std::string>& faults);

    template <class R, class V> static void Fields(R& r, V&& v) {
        RewardRow::Fields(r, v);
        v("probability", r.probability);
    }
};

} // namespace Server::Static
