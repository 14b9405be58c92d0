#pragma once
// The player summary uploaded to the online database at the end of each play: coins, hints,
// first and last play, progress and a few lifetime counters.

#include <cstdint>
#include <string>

struct UserJson {
    int32_t hint = 0;
    int32_t cash = 0;
    std::string first_played_tm;
    std::string last_played_tm;
    int32_t step_1 = 0; // the current day
    int32_t step_2 = 0;
    int32_t step_3 = 0;
    int32_t step_4 = 0;
    int32_t step_5 = 0;
    int32_t daily_bonus_cnt = 0;
    int32_t reward_ads_cnt = 0;
    std::string c_v; // app version

    template <class R, class V> static void Fields(R& r, V&& v) {
        v("hint", r.hint);
        v("cash", r.cash);
        v("first_played_tm", r.first_played_tm);
        v("last_played_tm", r.last_played_tm);
        v("step_1", r.step_1);
        v("step_2", r.step_2);
        v("step_3", r.step_3);
        v("step_4", r.step_4);
        v("step_5", r.step_5);
        v("daily_bonus_cnt", r.daily_bonus_cnt);
        v("reward_ads_cnt", r.reward_ads_cnt);
        v("c_v", r.c_v);
    }
};
