#pragma once
// The "game_systems" table: game tuning values (prices, rewards, the daily reset hour), each an
// integer in text. Row ids equal their key's number, as some readers look rows up by id.

#include <array>
#include <span>
#include <string>

#include "data/StaticData.h"
#include "player/EnumNames.h"

namespace Server::Static {

struct GameSystems : Statics::StaticData {
    static constexpr std::string_view TypeName = "Server.Static.GameSystems";

    enum class ID {
        NONE = 0,
        AD_START_PLAY_CNT = 1,
        AD_STAGE_CLEAR_PROBABILITY = 2,
        RATE_US_STAGE_INTERVAL = 3,
        PLAY_RESET_TIME_HOUR = 4,
        FREE_PLAY_CNT = 5,
        MAX_PLAY_CNT = 6,
        PLAY_COST = 7,
        PLAY_REWARD = 8,
        BUY_HINT_CNT = 11,
        BUY_HINT_COST = 12,
        MAX_STAGE_CNT = 15,
        SHARE_REWARD = 16,
        INIT_HINT = 17,
        SHOP_AD_GET_COIN_0 = 18,
        EASY_MODE_COST = 19,
        UNLOCK_STAGE_COST = 20,
        MAX = 25,
    };

    ID key = ID::NONE;

    template <class R, class V> static void Fields(R& r, V&& v) {
        StaticData::Fields(r, v);
        v("key", r.key);
    }

    // The setting's text; empty (with a warning) when the table has no row for it.
    static const std::string& Get(ID id);

    friend constexpr std::span<const KestrelUtil::EnumName<ID>> EnumNameTable(ID) {
        return kIDNames;
    }

private:
    using N = KestrelUtil::EnumName<ID>;
    static constexpr std::array kIDNames{
        N{"NONE", ID::NONE},
        N{"AD_START_PLAY_CNT", ID::AD_START_PLAY_CNT},
        N{"AD_STAGE_CLEAR_PROBABILITY", ID::AD_STAGE_CLEAR_PROBABILITY},
        N{"RATE_US_STAGE_INTERVAL", ID::RATE_US_STAGE_INTERVAL},
        N{"PLAY_RESET_TIME_HOUR", ID::PLAY_RESET_TIME_HOUR},
        N{"FREE_PLAY_CNT", ID::FREE_PLAY_CNT},
        N{"MAX_PLAY_CNT", ID::MAX_PLAY_CNT},
        N{"PLAY_COST", ID::PLAY_COST},
        N{"PLAY_REWARD", ID::PLAY_REWARD},
        N{"BUY_HINT_CNT", ID::BUY_HINT_CNT},
        N{"BUY_HINT_COST", ID::BUY_HINT_COST},
        N{"MAX_STAGE_CNT", ID::MAX_STAGE_CNT},
        N{"SHARE_REWARD", ID::SHARE_REWARD},
        N{"INIT_HINT", ID::INIT_HINT},
        N{"SHOP_AD_GET_COIN_0", ID::SHOP_AD_GET_COIN_0},
        N{"EASY_MODE_COST", ID::EASY_MODE_COST},
        N{"UNLOCK_STAGE_COST", ID::UNLOCK_STAGE_COST},
        N{"MAX", ID::MAX},
    };
};

} // namespace Server::Static
