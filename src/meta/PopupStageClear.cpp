#include "meta/PopupStageClear.h"

#include <string>

#include "app/AppCommon.h"
#include "app/LXSoundManager.h"
#include "app/PopupAlert.h"
#include "app/PopupManager.h"
#include "data/GameSystems.h"
#include "data/RewardType.h"
#include "kestrel/ExtensionMethod.h"
#include "meta/PlayFlow.h"
#include "meta/PopupHelpers.h"
#include "meta/PopupNoCoin.h"
#include "meta/PopupRewardAlert.h"
#include "meta/TopHud.h"
#include "platform/ClassRegistry.h"
#include "platform/Image.h"
#include "platform/Node.h"
#include "platform/Text.h"
#include "platform/Time.h"
#include "player/LXUser.h"
#include "player/Ledger.h"

namespace MetaGame {

using App::AppCommon;
using App::LXSoundManager;
using App::SoundManager;
using KestrelUtil::ExtensionMethod;
using PopupHelpers::Show;

namespace {
// How far the panel moves down while the mission banner covers the top of the screen: its title
// ribbon then starts below the banner, and its bottom stays above the exit and continue buttons.
constexpr float kBelowMissionBanner = 130;
// From the continue press to the next stage: the strip's count-down of the charge runs in it.
constexpr float kContinueDelaySeconds = 0.5f;
// Where the note stands once the doubling button is gone: the button's own height.
constexpr float kDoubledNoteY = 150;
} // namespace

void PopupStageClear::Awake() {
    if (m_Panel) _panelY = m_Panel->anchoredPosition.y;
    if (m_Label_R_X2) _noteY = m_Label_R_X2->node()->anchoredPosition.y;
}

// Once moved below the banner the panel stays there for this showing: jumping back up when
// the banner goes (the video hides it) would leave the dialog hopping under the finger.
void PopupStageClear::Update() {
    if (!m_Panel) return;
    _belowBanner = _belowBanner || TopHud::IsMissionFxShown();
    m_Panel->anchoredPosition.y = _belowBanner ? _panelY - kBelowMissionBanner : _panelY;
}

// After the video the offer is spent: its note says so where the button was, and the total
// shows what the stage paid in all.
void PopupStageClear::ShowDoubled() {
    SetLabel(m_Label_R_X2, ExtensionMethod::Locale("POPUP_STAGECLEAR_DOUBLED"));
    if (m_Label_R_X2) m_Label_R_X2->node()->anchoredPosition.y = kDoubledNoteY;
    SetLabel(m_Contents, ExtensionMethod::Grouped(2 * int64_t(_rewardTotal)));
}

void PopupStageClear::OnEnable() {
    _videoPending = false;
    _belowBanner = false;
    if (m_Label_R_X2) m_Label_R_X2->node()->anchoredPosition.y = _noteY;
    Show(m_BtnAD, false);
    SetLabel(m_Label_Bonus, ExtensionMethod::Locale("POPUP_NOCOIN_CONTINUE"));
    SetLabel(m_Label_R_1, ExtensionMethod::Locale("POPUP_STAGECLEAR_REWARD_1"));
    SetLabel(m_Label_R_2, ExtensionMethod::Locale("POPUP_STAGECLEAR_REWARD_2"));
    SetLabel(m_Label_R_X2, ExtensionMethod::Locale("POPUP_STAGECLEAR_REWARD_DOUBLE"));
    SetLabel(m_Label_R_T, ExtensionMethod::Locale("POPUP_STAGECLEAR_REWARD_LABEL"));
    SetLabel(m_Label_BtnLeft, ExtensionMethod::Locale("RESULT_QUIT"));
    SetLabel(m_Label_Continue, ExtensionMethod::Locale("RESULT_CONTINUE"));

    Show(m_BonusBtn, true);
    Show(m_CloseBtn, false);
    Show(m_PlayFreeBtn, false);
    Show(m_PlayExtraBtn, false);
    Show(m_ExitBtnT, false);

    SoundManager::PlayBGM(LXSoundManager::BGM_succes);
    for (Platform::Image* title : m_Titles)
        if (title) title->SetEnabled(false);
    if (!m_Titles.empty() && m_Titles.back()) m_Titles.back()->SetEnabled(true);

    TopHud::Show(0);
}

void PopupStageClear::OnDisable() {
    LXUser::Save();
}

void PopupStageClear::SetDayStage(int day, int stage) {
    _day = day;
    _stage = stage;
    // The first two days open their bonus stages for free.
    if (day <= 1 && (stage == 2 || stage == 3)) {
        StageStatus next = LXUser::GetPlayMap(day, stage + 1);
        // Only these three states are raised to paid; a stage in any other state keeps it.
        if (next == StageStatus::locked || next == StageStatus::not_played ||
            next == StageStatus::played)
            LXUser::SetPlayMap(day, stage + 1, StageStatus::paid);
    }
}

void PopupStageClear::SetReward(int rewardAmount, int bonusReward) {
    static int clears = 0; // each opening pays its own reward, doubled at most once
    _reward = Grant{"clear:" + LXUser::StageName + "#" + std::to_string(++clears), Currency::Coins,
                    SaturatedAmount(int64_t(rewardAmount) + bonusReward)};
    _rewardTotal = _reward.amount;
    SetLabel(m_Contents, ExtensionMethod::Grouped(_rewardTotal));
    Ledger::Pay(_reward);
    SoundManager::PlayFX(LXSoundManager::SFX_get_coin);
    AppCommon::Analytics_CoinGetAcquire(App::Analytics_Acquire::clear, rewardAmount);
    if (bonusReward >= 1)
        AppCommon::Analytics_CoinGetAcquire(App::Analytics_Acquire::mission, bonusReward);
    SetLabel(m_Reward_1, ExtensionMethod::Grouped(rewardAmount));
    SetLabel(m_Reward_2, ExtensionMethod::Grouped(bonusReward));
    // Nothing to double (a replay without a mission): no offer of a video that pays nothing.
    if (_rewardTotal <= 0) Show(m_BonusBtn, false);
}

void PopupStageClear::SetExitButton(bool shown, Platform::Vec2 at) {
    Show(m_ExitBtnT, shown);
    if (m_ExitBtnT) m_ExitBtnT->anchoredPosition = at;
}

void PopupStageClear::SetCost(int cost) {
    if (_day <= 1) cost = 0;
    Show(m_BtnAD, false);
    _continueCost = cost;
    SetLabel(m_PlayCost, ExtensionMethod::Grouped(cost));
    Show(m_PlayFreeBtn, cost == 0);
    Show(m_PlayExtraBtn, cost > 0);
    SetExitButton(false, kExitBesideContinue);
    if (_stage <= 1) {
        Show(m_CloseBtn, true);
        return;
    }
    if ((_day <= 1 && _stage == 4) || (_day >= 2 && _stage == 2)) ShowDayClosingNotice();
    if (_stage == 4) {
        // After the last day of the map there is no next day to open by video.
        if (_day + 1 >= UserData::MAX_STAGE)
            SetExitOnlyState(_isReplay);
        else if (!_isReplay)
            SetContinueAdState();
        return;
    }
    SetExitButton(true, kExitBesideContinue);
    Show(m_CloseBtn, true);
}

void PopupStageClear::ShowDayClosingNotice() {
    using Server::Static::GameSystems;
    auto* alert = PopupManager::ShowPopup<PopupAlert>();
    if (!alert) return;
    std::string text = ExtensionMethod::Locale("STAGECLER_COMMING_SOON");
    const std::string& hour = GameSystems::Get(GameSystems::ID::PLAY_RESET_TIME_HOUR);
    if (auto at = text.find("{time}"); at != std::string::npos) text.replace(at, 6, hour);
    // The alert is shared: a title from its last use would not belong here.
    SetLabel(alert->m_Title, ExtensionMethod::Locale("STAGECLEAR_DAY_DONE_TITLE"));
    SetLabel(alert->m_Contents, text);
    SetLabel(alert->m_Label_BtnOK, ExtensionMethod::Locale("STAGECLEAR_LEBEL_OK"));
}

void PopupStageClear::SetContinueAdState() {
    Show(m_CloseBtn, true);
    Show(m_PlayFreeBtn, false);
    Show(m_PlayExtraBtn, false);
    SetExitButton(true, kExitBesideContinue);
    Show(m_BtnAD, true);
    // A repeated call restarts the countdown; without the stop, two routines would write the same
    // label and each would end the offer.
    if (_timer) StopRoutine(_timer);
    _timer = StartRoutine(Co_Timer());
}

void PopupStageClear::SetExitOnlyState(bool isReplay) {
    // Remembered because SetCost reads it at stage 4, where a replay must not bring up the video
    // offer.
    _isReplay = isReplay;
    Show(m_BtnAD, false);
    Show(m_CloseBtn, true);
    Show(m_PlayFreeBtn, false);
    Show(m_PlayExtraBtn, false);
    SetExitButton(true, kExitAlone);
}

Platform::Routine PopupStageClear::Co_Timer() {
    Show(m_BtnAD, true);
    for (;;) {
        int64_t remaining = PlayFlow::NextOpening().SecondsSince(Platform::Time::Now());
        if (remaining < 0) {
            Show(m_BtnAD, false);
            SetExitOnlyState(false);
            _timer = 0;
            co_return;
        }
        SetLabel(m_Label_Time,
                 PopupHelpers::Countdown(ExtensionMethod::Locale("POPUP_STAGECLEAR_TIME_LABEL"),
                                         remaining));
        co_await Platform::WaitSeconds{1};
    }
}

void PopupStageClear::OnRight() {
    if (!IsOnTop()) return;
    if (_continueCost < 0) {
        OnClose();
        return;
    }
    if (LXUser::Cash() < _continueCost) {
        if (auto* noCoin = PopupManager::ShowPopup<PopupNoCoin>()) {
            noCoin->event_right = [this] {
                PopupManager::HidePopup();
                OnRight();
            };
        }
        return;
    }
    PopupConfirm::OnRight();
    Popup::OnClose();

    // A finished day starts the next one before the stage is chosen, as its mission follows
    // today's count.
    const bool nextDay = LXUser::TodayPlayCount() >= 5;
    if (nextDay) LXUser::SetTodayPlayCount(0);
    int day = _day, next = _stage + 1, cost = _continueCost;
    // Charged now, so that the coins count down on the strip before the stage covers it.
    const std::string key = "continue:" + std::to_string(day) + "/" + std::to_string(next) + "/" +
                            std::to_string(LXUser::PlayCount());
    const bool charged = cost > 0 && Ledger::Charge(key, Currency::Coins, cost);
    if (charged) SoundManager::PlayFX(LXSoundManager::SFX_use_coin);
    // The purchase is reported under the stage just cleared, as the next one renames it.
    std::string cleared = LXUser::StageName;
    PopupHelpers::DelayOnApp(
        [day, next, cost, charged, key, nextDay, cleared] {
            // A stage that cannot be started is neither charged nor unlocked.
            if (!PlayFlow::Play(day, next)) {
                if (charged) Ledger::Pay({"refund:" + key, Currency::Coins, cost});
                return;
            }
            if (nextDay) {
                AppCommon::Analytics_PurchaseNextStageDay(App::Analytics_UIFunnel::stageclear,
                                                          cleared);
            } else {
                // Paying keeps the main screen's post in its played mode.
                LXUser::SetPaidPlayCount(LXUser::PlayCount());
                AppCommon::Analytics_PurchaseStageExtend(cleared);
            }
            LXUser::SetPlayMap(day, next, StageStatus::paid);
        },
        kContinueDelaySeconds);
}

void PopupStageClear::OnLeft() {
    if (!IsOnTop()) return;
    PopupConfirm::OnLeft();
    OnClose();
}

// Leaves for the title screen. The review offer comes last, so that it follows the change of
// screen.
void PopupStageClear::OnClose() {
    if (!IsOnTop()) return;
    _isReplay = false;
    Popup::OnClose();
    TopHud::Hide();
    PlayFlow::Title();
    if (AppCommon::IsReviewDue(LXUser::PlayCount())) PlayFlow::OfferReview();
}

void PopupStageClear::OnBonus() {
    if (!IsOnTop() || _videoPending || !m_BonusBtn || !m_BonusBtn->activeSelf()) return;
    AppCommon::Analytics_UiClick(App::Analytics_UI_PATH::stage_clear);
    TopHud::HideMissionFx();
    _videoPending = true;
    PopupHelpers::ShowRewardedVideo([this](bool rewarded) {
        _videoPending = false;
        if (!rewarded || (m_BonusBtn && !m_BonusBtn->activeSelf())) return;
        // One doubling per stage: the button goes before anything is paid.
        Show(m_BonusBtn, false);
        ShowDoubled();
        AppCommon::Analytics_RewardExtra(App::Analytics_UIFunnel::stageclear);
        LXUser::SetRwdAdsCount(LXUser::RwdAdsCount() + 1);
        if (auto* alert = PopupManager::ShowPopup<PopupRewardAlert>()) {
            alert->SetReward(Server::Static::RewardType::Coin, _rewardTotal, false);
            SetLabel(alert->m_Title, ExtensionMethod::Locale("EXTRA_REWARD_TITLE"));
        }
        if (Ledger::Pay(_reward.Doubling()))
            AppCommon::Analytics_CoinGetAcquire(App::Analytics_Acquire::ads, _rewardTotal);
    });
}

void PopupStageClear::OnAd() {
    // One popup closes here, against two from PopupNoCoin, which lies above this one. After day 3,
    // the day asked for is 4.
    PopupHelpers::OpenNextDayByVideo(*this, _videoPending, 1, [this] { return _day + 1; });
}

void PopupStageClear::Reflect() {
    Platform::ClassBuilder<PopupStageClear>("PopupStageClear", "MetaGame.PopupStageClear")
        .Base<PopupConfirm>()
        .Field("m_Titles", &PopupStageClear::m_Titles)
        .Field("m_PlayCost", &PopupStageClear::m_PlayCost)
        .Field("m_CloseBtn", &PopupStageClear::m_CloseBtn)
        .Field("m_PlayFreeBtn", &PopupStageClear::m_PlayFreeBtn)
        .Field("m_PlayExtraBtn", &PopupStageClear::m_PlayExtraBtn)
        .Field("m_BonusBtn", &PopupStageClear::m_BonusBtn)
        .Field("m_ExitBtnT", &PopupStageClear::m_ExitBtnT)
        .Field("m_Label_Continue", &PopupStageClear::m_Label_Continue)
        .Field("m_Reward_1", &PopupStageClear::m_Reward_1)
        .Field("m_Reward_2", &PopupStageClear::m_Reward_2)
        .Field("m_Label_R_1", &PopupStageClear::m_Label_R_1)
        .Field("m_Label_R_2", &PopupStageClear::m_Label_R_2)
        .Field("m_Label_R_X2", &PopupStageClear::m_Label_R_X2)
        .Field("m_Label_R_T", &PopupStageClear::m_Label_R_T)
        .Field("m_BtnAD", &PopupStageClear::m_BtnAD)
        .Field("m_Panel", &PopupStageClear::m_Panel)
        .Field("m_Label_Time", &PopupStageClear::m_Label_Time)
        .Field("m_Label_Bonus", &PopupStageClear::m_Label_Bonus)
        .Handler("OnBonus", &PopupStageClear::OnBonus)
        .Handler("OnAd", &PopupStageClear::OnAd);
}

} // namespace MetaGame
