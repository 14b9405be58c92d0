#pragma once
// The "missions" table: the time limit and coin reward of the timed mission of each grid size,
// one row per size.

#include <cstdint>

#include "data/RowCheck.h"
#include "data/StaticData.h"

namespace Server::Static {

struct Mission : Statics::StaticData {
    static constexpr std::string_view TypeName = "Server.Static.Mission";

    // Row ids by grid size.
    enum class ID {
        None = 0,
        size_4x4 = 1,
        size_6x6 = 2,
        size_8x8 = 3,
        size_10x10 = 4,
        size_12x12 = 5
    };

    int32_t time = 0;   // seconds
    int32_t reward = 0; // coins

    static void CheckRow(const Mission& row, Statics::RowCheck& check) {
        check.Amount("time", row.time);
        check.Amount("reward", row.reward);
    }

    template <class R, class V> static void Fields(R& r, V&& v) {
        StaticData::Fields(r, v);
        v("time", r.time);
        v("reward", r.reward);
    }
};

} // namespace Server::Static
