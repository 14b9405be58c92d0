#pragma once
// The "systems" table: device, service and advert configuration, one text setting per key.
// Identifiers, addresses and links are set per deployment in the table file.

#include <array>
#include <span>
#include <string>

#include "data/StaticData.h"
#include "player/EnumNames.h"

namespace Statics {

struct Systems : StaticData {
    static constexpr std::string_view TypeName = "Statics.Systems";

    enum class ID {
        NONE = 0,
        MIN_VERSION_AOS = 1,
        MIN_VERSION_IOS = 2,
        MARKET_VERSION_AOS = 3,
        MARKET_VERSION_IOS = 4,
        HELP_TO = 5,
        APP_LOVIN_SDK_KEY = 6,
        AD_REWARD = 7,
        INIT_CASH = 8,
        MARKET_URL_AOS = 9,
        MARKET_URL_IOS = 10,
        AD_ID_STAGE_CLEAR_AOS = 11,
        AD_ID_BANNER_AOS = 12,
        AD_ID_REWARD_AOS = 13,
        AD_ID_STAGE_CLEAR_IOS = 14,
        AD_ID_BANNER_IOS = 15,
        AD_ID_REWARD_IOS = 16,
        FB_POST_URL_ = 17,
        FB_APP_LINK = 18,
        DATABASE_URL = 19,
        AD_ID_STAGE_CLEAR_AOS_GL = 21,
        AD_ID_BANNER_AOS_GL = 22,
        AD_ID_REWARD_AOS_GL = 23,
        AD_ID_STAGE_CLEAR_IOS_GL = 24,
        AD_ID_BANNER_IOS_GL = 25,
        AD_ID_REWARD_IOS_GL = 26,
        AD_ID_STAGE_CLEAR_AOS_JP = 28,
        AD_ID_BANNER_AOS_JP = 29,
        AD_ID_REWARD_AOS_JP = 30,
        AD_ID_STAGE_CLEAR_IOS_JP = 31,
        AD_ID_BANNER_IOS_JP = 32,
        AD_ID_REWARD_IOS_JP = 33,
        MAX = 35,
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
        N{"MIN_VERSION_AOS", ID::MIN_VERSION_AOS},
        N{"MIN_VERSION_IOS", ID::MIN_VERSION_IOS},
        N{"MARKET_VERSION_AOS", ID::MARKET_VERSION_AOS},
        N{"MARKET_VERSION_IOS", ID::MARKET_VERSION_IOS},
        N{"HELP_TO", ID::HELP_TO},
        N{"APP_LOVIN_SDK_KEY", ID::APP_LOVIN_SDK_KEY},
        N{"AD_REWARD", ID::AD_REWARD},
        N{"INIT_CASH", ID::INIT_CASH},
        N{"MARKET_URL_AOS", ID::MARKET_URL_AOS},
        N{"MARKET_URL_IOS", ID::MARKET_URL_IOS},
        N{"AD_ID_STAGE_CLEAR_AOS", ID::AD_ID_STAGE_CLEAR_AOS},
        N{"AD_ID_BANNER_AOS", ID::AD_ID_BANNER_AOS},
        N{"AD_ID_REWARD_AOS", ID::AD_ID_REWARD_AOS},
        N{"AD_ID_STAGE_CLEAR_IOS", ID::AD_ID_STAGE_CLEAR_IOS},
        N{"AD_ID_BANNER_IOS", ID::AD_ID_BANNER_IOS},
        N{"AD_ID_REWARD_IOS", ID::AD_ID_REWARD_IOS},
        N{"FB_POST_URL_", ID::FB_POST_URL_},
        N{"FB_APP_LINK", ID::FB_APP_LINK},
        N{"DATABASE_URL", ID::DATABASE_URL},
        N{"AD_ID_STAGE_CLEAR_AOS_GL", ID::AD_ID_STAGE_CLEAR_AOS_GL},
        N{"AD_ID_BANNER_AOS_GL", ID::AD_ID_BANNER_AOS_GL},
        N{"AD_ID_REWARD_AOS_GL", ID::AD_ID_REWARD_AOS_GL},
        N{"AD_ID_STAGE_CLEAR_IOS_GL", ID::AD_ID_STAGE_CLEAR_IOS_GL},
        N{"AD_ID_BANNER_IOS_GL", ID::AD_ID_BANNER_IOS_GL},
        N{"AD_ID_REWARD_IOS_GL", ID::AD_ID_REWARD_IOS_GL},
        N{"AD_ID_STAGE_CLEAR_AOS_JP", ID::AD_ID_STAGE_CLEAR_AOS_JP},
        N{"AD_ID_BANNER_AOS_JP", ID::AD_ID_BANNER_AOS_JP},
        N{"AD_ID_REWARD_AOS_JP", ID::AD_ID_REWARD_AOS_JP},
        N{"AD_ID_STAGE_CLEAR_IOS_JP", ID::AD_ID_STAGE_CLEAR_IOS_JP},
        N{"AD_ID_BANNER_IOS_JP", ID::AD_ID_BANNER_IOS_JP},
        N{"AD_ID_REWARD_IOS_JP", ID::AD_ID_REWARD_IOS_JP},
        N{"MAX", ID::MAX},
    };
};

} // namespace Statics
