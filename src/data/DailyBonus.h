#pragma once
// The "daily_bonus" table: the prizes of the daily bonus draw, each with its share of the draw.
// Row 1 is also the fixed prize of a player's very first daily bonus.

#include <cstdint>

#include "data/RewardType.h"
#include "data/StaticData.h"

namespace Server::Static {

struct DailyBonus : Statics::StaticData {
    static constexpr std::string_view TypeName = "Server.Static.DailyBonus";

    int32_t reward_type = 0;
    int32_t cnt = 0;
    float probability = 0; // fraction of 1

    RewardType rewardType() const { return static_cast<RewardType>(reward_type); }

    template <class R, class V> static void Fields(R& r, V&& v) {
        StaticData::Fields(r, v);
        v("reward_type", r.reward_type);
        v("cnt", r.cnt);
        v("probability", r.probability);
    }
};

} // namespace Server::Static
