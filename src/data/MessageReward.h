#pragma once
// The "message_reward" table: the attendance gifts a new player receives, each available a set
// number of minutes after the first start.

#include <cstdint>

#include "data/RewardRow.h"

namespace Server::Static {

struct MessageReward : RewardRow {
    static constexpr std::string_view TypeName = "Server.Static.MessageReward";

    int32_t time_min = 0;

    static void CheckRow(const MessageReward& row, Statics::RowCheck& check) {
        RewardRow::CheckRow(row, check);
        check.Amount("time_min", row.time_min);
    }

    template <class R, class V> static void Fields(R& r, V&& v) {
        RewardRow::Fields(r, v);
        v("time_min", r.time_min);
    }
};

} // namespace Server::Static
