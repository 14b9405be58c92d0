#pragma once
// Settings that a remote configuration service would supply. No table file feeds them, so every
// lookup gives the empty text.

#include <array>
#include <span>
#include <string>

#include "data/StaticData.h"
#include "player/EnumNames.h"

namespace Statics {

struct RemoteConfig : StaticData {
    static constexpr std::string_view TypeName = "Statics.RemoteConfig";

    enum class ID {
        NONE = 0,
        NATIVE_AD_ACTIVATE = 1,
        MORE_STAGE_WIDTH_AD = 2,
        MIN_VERSION_AOS = 3,
        MIN_VERSION_IOS = 4,
        REDIRECT_URL_IOS = 5,
        REDIRECT_URL_AOS = 6,
        MARKET_VERSION_AOS = 7,
        MARKET_VERSION_IOS = 8,
        ENABLE_GOOGLE_PLAY = 9,
        MAX = 10,
    };

    ID key = ID::NONE;

    template <class R, class V> static void Fields(R& r, V&& v) {
        StaticData::Fields(r, v);
        v("key", r.key);
    }

    static const std::string& Get(ID id);

    friend constexpr std::span<const KestrelUtil::EnumName<ID>> EnumNameTable(ID) {
        return kIDNames;
    }

private:
    using N = KestrelUtil::EnumName<ID>;
    static constexpr std::array kIDNames{
        N{"NONE", ID::NONE},
        N{"NATIVE_AD_ACTIVATE", ID::NATIVE_AD_ACTIVATE},
        N{"MORE_STAGE_WIDTH_AD", ID::MORE_STAGE_WIDTH_AD},
        N{"MIN_VERSION_AOS", ID::MIN_VERSION_AOS},
        N{"MIN_VERSION_IOS", ID::MIN_VERSION_IOS},
        N{"REDIRECT_URL_IOS", ID::REDIRECT_URL_IOS},
        N{"REDIRECT_URL_AOS", ID::REDIRECT_URL_AOS},
        N{"MARKET_VERSION_AOS", ID::MARKET_VERSION_AOS},
        N{"MARKET_VERSION_IOS", ID::MARKET_VERSION_IOS},
        N{"ENABLE_GOOGLE_PLAY", ID::ENABLE_GOOGLE_PLAY},
        N{"MAX", ID::MAX},
    };
};

} // namespace Statics
