#pragma once
// The "message_reward" table: the attendance gifts a new player receives, each available a set
// number of minutes after the first start.

#include <cstdint>

#include "data/RewardType.h"
#include "data/StaticData.h"

namespace Server::Static {

struct MessageReward : Statics::StaticData {
    static constexpr std::string_view TypeName = "Server.Static.MessageReward";

    int32_t reward_type = 0; // coins or hints; other kinds make no gift
    int32_t cnt = 0;
    int32_t time_min = 0;

    RewardType rewardType() const { return static_cast<RewardType>(reward_type); }

    template <class R, class V> static void Fields(R& r, V&& v) {
        StaticData::Fields(r, v);
        v("reward_type", r.reward_type);
        v("cnt", r.cnt);
        v("time_min", r.time_min);
    }
};

} // namespace Server::Static
