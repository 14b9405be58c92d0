#pragma once
// The columns that the prize tables share (daily bonus, attendance gifts): what a row pays and
// how much of it.

#include <cstdint>

#include "data/RewardType.h"
#include "data/RowCheck.h"
#include "data/StaticData.h"

namespace Server::Static {

struct RewardRow : Statics::StaticData {
    int32_t reward_type = 0; // coins or hints
    int32_t cnt = 0;

    RewardType rewardType() const { return static_cast<RewardType>(reward_type); }

    // A prize of a negative amount ("Hints x -7") would take from the player: refused.
    static void CheckRow(const RewardRow& row, Statics::RowCheck& check) {
        check.Amount("cnt", row.cnt);
    }

    template <class R, class V> static void Fields(R& r, V&& v) {
        StaticData::Fields(r, v);
        v("reward_type", r.reward_type);
        v("cnt", r.cnt);
    }
};

} // namespace Server::Static
