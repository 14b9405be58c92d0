#include "meta/DailyBonusClaim.h"

#include <optional>

#include "app/AdManager.h"
#include "app/AppCommon.h"
#include "app/PopupAlert.h"
#include "app/PopupManager.h"
#include "data/DailyBonus.h"
#include "kestrel/ExtensionMethod.h"
#include "meta/PopupRewardAlert.h"
#include "meta/TopHud.h"
#include "platform/Log.h"
#include "platform/Node.h"
#include "platform/Text.h"
#include "player/LXUser.h"
#include "player/Ledger.h"

namespace MetaGame {

namespace {
using App::AppCommon;
using KestrelUtil::ExtensionMethod;
using Server::Static::DailyBonus;
using Server::Static::RewardType;

void SetTitle(Popup& popup, const char* key) {
    if (popup.m_Title) popup.m_Title->SetText(ExtensionMethod::Locale(key));
}

// The day's gift as a grant, keyed by the claim (its number and time); none for a kind the game
// does not pay.
std::optional<::Grant> GiftOf(const DailyBonus& reward) {
    Currency currency;
    switch (reward.rewardType()) {
    case RewardType::Hint:
        currency = Currency::Hints;
        break;
    case RewardType::Coin:
        currency = Currency::Coins;
        break;
    default:
        Platform::Log::Error("reward.reward_type : " + std::to_string(reward.reward_type));
        return std::nullopt;
    }
    return ::Grant{"daily:" + std::to_string(LXUser::DailyBonusCount()) + "@" +
                       LXUser::LastDailyBonusTime().ToString(),
                   currency, reward.cnt};
}
} // namespace

bool DailyBonusClaim::Claim() {
    const DailyBonus* drawn = DailyBonus::GetTodayReward();
    if (!drawn) {
        Platform::Log::Error("[DailyBonus] the daily bonus table has no rows: nothing to give");
        return false;
    }
    if (AppCommon* app = AppCommon::instance) {
        app->HideAdBanner();
        if (!App::AdManager::IsLoadedRewardBasedVideo()) app->RequestRewardAd();
    }
    AppCommon::Analytics_DailyBonus();
    AppCommon::Analytics_UiClick(App::Analytics_UI_PATH::daily_bonus);
    TopHud::Show(0);
    // One more claim in the lifetime count; the write stamps the claim's time.
    LXUser::SetDailyBonusCount(LXUser::DailyBonusCount() + 1);
    const auto gift = GiftOf(*drawn);
    auto* popup = PopupManager::ShowPopup<PopupRewardAlert>();
    if (!popup) {
        // The gift is never lost to a missing popup.
        if (gift && Ledger::Pay(*gift)) Granted(*gift);
        return true;
    }
    popup->SetReward(drawn->rewardType(), drawn->cnt, true);
    SetTitle(*popup, "DAILYBONUS_TITLE");
    if (gift) Offer(*popup, *gift);
    return true;
}

void DailyBonusClaim::Offer(PopupRewardAlert& popup, const ::Grant& gift) {
    popup.Hold(gift, [gift] { Granted(gift); });
    popup.event_extra_reward = [gift] { Double(gift); };
}

void DailyBonusClaim::Granted(const ::Grant& gift) {
    if (gift.currency == Currency::Coins)
        AppCommon::Analytics_CoinGetAcquire(App::Analytics_Acquire::daily_bonus, gift.amount);
    if (auto* notice = PopupManager::ShowPopup<PopupAlert>()) {
        if (notice->m_Contents)
            notice->m_Contents->SetText(ExtensionMethod::Locale("DAILYBONUS_NOTICE"));
        if (notice->m_Label_BtnOK)
            notice->m_Label_BtnOK->SetText(ExtensionMethod::Locale("DAILYBONUS_OK"));
        if (notice->m_Title) notice->m_Title->SetText(ExtensionMethod::Locale("DAILYBONUS_TITLE"));
        notice->event_ok = [] { TopHud::Hide(); };
        notice->event_close = [] { TopHud::Hide(); };
    }
    LXUser::Save();
    if (AppCommon::instance) AppCommon::instance->ShowAdBanner();
}

void DailyBonusClaim::Double(const ::Grant& gift) {
    AppCommon::Analytics_UiClick(App::Analytics_UI_PATH::daily_bonus_extra);
    AppCommon* app = AppCommon::instance;
    if (!app) return;
    // The plain gift is held while the video runs: the back key may close the popup meanwhile,
    // and the gift is paid once, plain or doubled.
    if (auto* popup = PopupRewardAlert::Holding(gift.key)) popup->Suspend();
    app->ShowRewardBasedVideo([gift](bool rewarded) {
        if (!rewarded) {
            if (auto* popup = PopupRewardAlert::Holding(gift.key)) {
                // The plain gift waits on the popup's close again, and the video can be retried.
                popup->Resume();
                popup->event_extra_reward = [gift] { Double(gift); };
            } else if (Ledger::Pay(gift)) {
                Granted(gift); // closed during the video: the plain gift now
            }
            return;
        }
        LXUser::SetRwdAdsCount(LXUser::RwdAdsCount() + 1);
        PopupRewardAlert::ShowDoubled(gift);
        AppCommon::Analytics_RewardExtra(App::Analytics_UIFunnel::daily_bonus);
        if (gift.currency == Currency::Coins)
            AppCommon::Analytics_CoinGetAcquire(App::Analytics_Acquire::daily_bonus_extra,
                                                gift.DoubledAmount());
        LXUser::Save();
    });
}

} // namespace MetaGame
