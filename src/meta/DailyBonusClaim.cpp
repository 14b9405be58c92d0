#include "meta/DailyBonusClaim.h"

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

namespace MetaGame {

namespace {
using App::AppCommon;
using KestrelUtil::ExtensionMethod;
using Server::Static::DailyBonus;
using Server::Static::RewardType;

void SetTitle(Popup& popup, const char* key) {
    if (popup.m_Title) popup.m_Title->SetText(ExtensionMethod::Locale(key));
}

// The reward popup while it is on screen; null once it has closed.
PopupRewardAlert* OpenRewardPopup() {
    auto* popup = dynamic_cast<PopupRewardAlert*>(PopupManager::GetPopup<PopupRewardAlert>());
    return popup && popup->node()->activeInHierarchy() ? popup : nullptr;
}
} // namespace

bool DailyBonusClaim::Claim() {
    const DailyBonus* drawn = DailyBonus::GetTodayReward();
    if (!drawn) {
        Platform::Log::Error("[DailyBonus] the daily bonus table has no rows: nothing to give");
        return false;
    }
    // A copy: the popup's actions outlive this call.
    const DailyBonus reward = *drawn;
    if (AppCommon* app = AppCommon::instance) {
        app->HideAdBanner();
        if (!App::AdManager::IsLoadedRewardBasedVideo()) app->RequestRewardAd();
    }
    AppCommon::Analytics_DailyBonus();
    AppCommon::Analytics_UiClick(App::Analytics_UI_PATH::daily_bonus);
    TopHud::Show(0);
    // One more claim in the lifetime count; the write stamps the claim's time.
    LXUser::SetDailyBonusCount(LXUser::DailyBonusCount() + 1);

    auto* popup = PopupManager::ShowPopup<PopupRewardAlert>();
    if (!popup) {
        Grant(reward); // the gift is never lost to a missing popup
        return true;
    }
    popup->SetReward(reward.rewardType(), reward.cnt, true);
    SetTitle(*popup, "DAILYBONUS_TITLE");
    popup->event_close = [reward] { Grant(reward); };
    popup->event_extra_reward = [reward] { Double(reward); };
    return true;
}

bool DailyBonusClaim::Pay(const DailyBonus& reward, int amount, bool doubled) {
    switch (reward.rewardType()) {
    case RewardType::Hint:
        LXUser::SetHint(LXUser::Hint() + amount);
        if (doubled) TopHud::ShowHintGetFx(amount);
        return true;
    case RewardType::Coin:
        LXUser::SetCash(LXUser::Cash() + amount);
        AppCommon::Analytics_CoinGetAcquire(doubled ? App::Analytics_Acquire::daily_bonus_extra
                                                    : App::Analytics_Acquire::daily_bonus,
                                            amount);
        return true;
    default:
        Platform::Log::Error("reward.reward_type : " + std::to_string(reward.reward_type));
        return false;
    }
}

void DailyBonusClaim::Grant(const DailyBonus& reward) {
    if (!Pay(reward, reward.cnt, false)) return;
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

void DailyBonusClaim::Double(const DailyBonus& reward) {
    AppCommon::Analytics_UiClick(App::Analytics_UI_PATH::daily_bonus_extra);
    AppCommon* app = AppCommon::instance;
    if (!app) return;
    // The plain gift is held while the video runs: the back key may close the popup meanwhile,
    // and the gift must be paid once, plain or doubled.
    if (PopupRewardAlert* popup = OpenRewardPopup()) popup->event_close = nullptr;
    app->ShowRewardBasedVideo([reward](bool rewarded) {
        PopupRewardAlert* popup = OpenRewardPopup();
        if (!rewarded) {
            if (!popup) {
                Grant(reward); // closed during the video: the plain gift now
                return;
            }
            // The plain gift waits on the popup's close again, and the video can be retried.
            popup->event_close = [reward] { Grant(reward); };
            popup->event_extra_reward = [reward] { Double(reward); };
            return;
        }
        LXUser::SetRwdAdsCount(LXUser::RwdAdsCount() + 1);
        int doubled = 2 * reward.cnt;
        if ((popup = PopupManager::ShowPopup<PopupRewardAlert>())) {
            popup->SetReward(reward.rewardType(), doubled, false);
            SetTitle(*popup, "EXTRA_REWARD_TITLE");
        }
        AppCommon::Analytics_RewardExtra(App::Analytics_UIFunnel::daily_bonus);
        Pay(reward, doubled, true);
        LXUser::Save();
    });
}

} // namespace MetaGame
