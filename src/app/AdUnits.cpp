/*
 * Looks up the advert unit id for a use and a market in the systems table. The market picks a set
 * of three keys and the use picks one of them, so Reward in Japan reads AD_ID_REWARD_AOS_JP.
 */
#include "app/AdUnits.h"

#include "data/Systems.h"

namespace App {

std::string AdUnits::Get(Use use, BuildSetting::EMarket market) {
    using ID = Statics::SystemsID;
    using EMarket = BuildSetting::EMarket;
    struct Keys {
        ID banner, stageClear, reward;
    };
    Keys keys =
        market == EMarket::Korea
            ? Keys{ID::AD_ID_BANNER_AOS, ID::AD_ID_STAGE_CLEAR_AOS, ID::AD_ID_REWARD_AOS}
        : market == EMarket::Japan
            ? Keys{ID::AD_ID_BANNER_AOS_JP, ID::AD_ID_STAGE_CLEAR_AOS_JP, ID::AD_ID_REWARD_AOS_JP}
            : Keys{ID::AD_ID_BANNER_AOS_GL, ID::AD_ID_STAGE_CLEAR_AOS_GL, ID::AD_ID_REWARD_AOS_GL};
    switch (use) {
    case Use::Banner:
        return Statics::Systems::Get(keys.banner);
    case Use::StageClear:
        return Statics::Systems::Get(keys.stageClear);
    case Use::Reward:
        return Statics::Systems::Get(keys.reward);
    }
    // Reached only by a value outside the enum; the caller gets an empty id.
    return {};
}

} // namespace App
