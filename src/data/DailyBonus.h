#pragma once
// The "daily_bonus" table: the prizes of the daily bonus draw, each with its share of the draw.
// Row 1 is also the fixed prize of a player's very first daily bonus.

#include <cstdint>

#include "data/RewardRow.h"

namespace Server::Static {

struct DailyBonus : RewardRow {
    static constexpr std::string_view TypeName = "Server.Static.DailyBonus";

    float probability = 0; // fraction of 1

    template <class R, class V> static void Fields(R& r, V&& v) {
        RewardRow::Fields(r, v);
        v("probability", r.probability);
    }
};

} // namespace Server::Static
