/*
 * Runs the title screen and the loop between it and a stage. Static operations reach the live
 * screen through singleton, and Awake hands some of them to PlayFlow and MetaGameHooks so that
 * popups and the in-game screen can call back. SetPost turns the play record and the clock into
 * one of four looks for the post. PlayIngame and RePlayIngame start a level with OnPlayEnd or
 * OnRePlayEnd as its callback; these record the result, open the stage-clear dialog and save. The
 * play counters in LXUser are the shared state, so they must be updated before anything that reads
 * them.
 */
#include "meta/UIController.h"

#include <fmt/format.h>

#include "app/AdManager.h"
#include "app/AppCommon.h"
#include "app/BuildSetting.h"
#include "app/GameAnalytics.h"
#include "app/GamesService.h"
#include "app/LXSoundManager.h"
#include "app/PopupAlert.h"
#include "app/PopupManager.h"
#include "app/PopupOption.h"
#include "app/SoundManager.h"
#include "data/GameSystems.h"
#include "data/Mission.h"
#include "data/ServerData.h"
#include "data/ServerStatic.h"
#include "ingame/MetaGameHooks.h"
#include "ingame/PlayData.h"
#include "kestrel/ExtensionMethod.h"
#include "meta/DailyBonusClaim.h"
#include "meta/DailyBonusCountdown.h"
#include "meta/DayRollover.h"
#include "meta/PlayFlow.h"
#include "meta/PopupBuyItem.h"
#include "meta/PopupCashShop.h"
#include "meta/PopupMessageBox.h"
#include "meta/PopupStageClear.h"
#include "meta/PopupTutorial.h"
#include "meta/TopHud.h"
#include "platform/Animator.h"
#include "platform/ClassRegistry.h"
#include "platform/Engine.h"
#include "platform/Image.h"
#include "platform/Inspector.h"
#include "platform/Log.h"
#include "platform/Node.h"
#include "platform/Text.h"
#include "platform/Time.h"
#include "player/LXUser.h"
#include "puzzle/GameManager.h"

namespace MetaGame {

// Written by the SetModePost methods as SetPost picks a look; a SetPost that returns early for a
// reset hour of 0 leaves the former value.
UIController::EPOST_STATUS UIController::postStatus = UIController::EPOST_STATUS::NONE;
// Not an owning pointer: Awake and OnEnable set it and OnDestroy clears it, so the static methods
// test it for null before touching the screen.
UIController* UIController::singleton = nullptr;

namespace {
// The constant exists only so that its initialiser registers the callback during static
// initialisation. The callback returns both statics to their starting values, so no pointer to an
// earlier screen is left behind.
[[maybe_unused]] const bool kResetRegistered = Platform::Engine::RegisterReset([] {
    UIController::singleton = nullptr;
    UIController::postStatus = UIController::EPOST_STATUS::NONE;
});

using App::SoundManager;
using KestrelUtil::ExtensionMethod;
using Server::Static::GameSystems;
using Server::Static::GameSystemsID;

constexpr int kMaxStage = 500; // days that the stage map holds
// Play slots in a day, indexed 0 to 4. It bounds the lookups in kStageSizes and kMissionByCount,
// so both tables need at least this many entries.
constexpr int kSlots = 5;
// Seconds a mission lasts when its table row is missing or the play count is out of range; the
// reward is then 0.
constexpr int kFallbackMissionTime = 60;
constexpr float kDelayedCostSeconds = 2.0f;
// Compared with the zero-based day, so 4 is the day whose stage names end in 5.
constexpr int kInterstitialFromDay = 4;
// Compared with today's count after OnPlayEnd has raised it, so 2 covers the first and the second
// play of a day.
constexpr int kInterstitialUpToCount = 2;
constexpr int kMissionExpireDays = 7;

// Accepts null, so a node that the scene leaves unassigned is skipped.
void SetActive(Platform::Node* node, bool active) {
    if (node) node->SetActive(active);
}

int GameSystemsValue(GameSystemsID id) {
    return ExtensionMethod::IntValue(GameSystems::Get(id));
}

// A translated text that is not a valid format shows as it stands rather than ending the frame.
std::string FormatText(const std::string& pattern, int a, int b) {
    try {
        // The pattern is checked at run time against two values: one that asks for {2} throws
        // format_error and comes back unformatted.
        return fmt::vformat(pattern, fmt::make_format_args(a, b));
    } catch (const fmt::format_error&) {
        return pattern;
    }
}

// A stage won with its mission holds mission_succes in place of played, so both must count as
// cleared.
bool IsCleared(StageStatus status) {
    return status == StageStatus::played || status == StageStatus::mission_succes;
}

struct MissionTerms {
    int time = kFallbackMissionTime;
    int reward = 0;
};

// A missing row yields the defaults of MissionTerms, so callers can start a level without a check
// of their own.
MissionTerms MissionOf(int id) {
    if (const auto* row = ServerStatic::Get<Server::Static::Mission>(id))
        return {row->time, row->reward};
    return {};
}

// Shared by first plays and replays. It runs before StartLevel, so a level that fails to start has
// already left the title, and ShowLevelFault has to bring it back.
void LeaveForStage() {
    TopHud::Hide();
    UIController::ShowIngame();
    SoundManager::PlayBGM(App::LXSoundManager::BGM_play);
    if (auto* app = App::AppCommon::instance) {
        app->HideAdBanner();
        app->RequestRewardAd();
    }
}
} // namespace

// ---- Screens ----

void UIController::Awake() {
    singleton = this;
    // What the play loop's popups and the in-game screen reach of this screen.
    PlayFlow::Play = [](int day, int stage) { return PlayIngame(day, stage); };
    PlayFlow::Title = [] { ShowTitle(); };
    PlayFlow::OfferReview = [] {
        if (auto* app = App::AppCommon::instance; app && !App::AppCommon::IsReviewAsk())
            app->ShowEnjoy();
    };
    PlayFlow::NextOpening = [] { return nextAvailableTm(); };
    // The purchase itself belongs to the in-game side: its callback is moved into the popup's
    // event_ok. If no popup opens, the callback is dropped and nothing is bought.
    InGame::MetaGameHooks::OfferHints = [](std::function<void()> buy) {
        auto* popup = PopupManager::ShowPopup<PopupBuyItem>();
        if (!popup) return;
        popup->SetHint();
        popup->event_ok = std::move(buy);
    };
    InGame::MetaGameHooks::OpenCashShop = [] { PopupManager::ShowPopup<PopupCashShop>(); };
    InGame::MetaGameHooks::ShowHintGetFx = [](int count) { TopHud::ShowHintGetFx(count); };
    InGame::MetaGameHooks::HideTopHud = [] { TopHud::Hide(); };
    InGame::MetaGameHooks::ShowTitle = [] { ShowTitle(); };
    InGame::MetaGameHooks::HideTitle = [] { HideTitle(); };
    // The speaker follows the music switch at once, also when the settings turn it.
    SoundManager::SetMuteObserver([this] { RefreshSoundButtons(); });
}

// The main screen itself waits, hidden, for start-up to show it (ShowTitle) once the tables and
// the record are loaded: a start-up that stops must not show a title without its data.
void UIController::OnEnable() {
    // Set here as well as in Awake, so a screen that is enabled again becomes the current one.
    singleton = this;
    SetActive(m_IngameCanvas, false);
}

void UIController::OnDestroy() {
    // A screen that has already been replaced must not clear the hooks and the pointer that now
    // belong to its successor.
    if (singleton != this) return;
    singleton = nullptr;
    PlayFlow::Clear();
    InGame::MetaGameHooks::Clear();
    // The observer set in Awake captures this, so it has to go before the screen does.
    SoundManager::SetMuteObserver({});
}

void UIController::ShowTitle() {
    // Pitch and volume are put back to 1 so that the title music does not inherit values set
    // elsewhere. The music starts even when no screen exists.
    SoundManager::SetBgmPitch(1);
    SoundManager::SetBgmVolume(1);
    SoundManager::PlayBGM(App::LXSoundManager::BGM_title);
    if (!singleton) return;
    SetActive(singleton->m_Title, true);
    SetActive(singleton->m_IngameCanvas, false);
    singleton->RefreshSoundButtons();
    SetActive(singleton->m_PostObj, true);
    SetActive(singleton->m_Msg, true);
    SetMsgNew();
    TopHud::Refresh();
    Refresh();
    // Comes last because it hides the top HUD, which TopHud::Refresh has just redrawn, and because
    // the banner rule reads the play count that SetPost, called through Refresh, may have reset to
    // 0.
    singleton->ApplyTitleHud();
}

// The main screen shows the balance itself, beside the inbox, so the top HUD's strip would
// only repeat it; the banner still gives way once today's free stages are used up and nothing
// was paid for the next one, as the coins that could buy it matter more then.
void UIController::ApplyTitleHud() {
    TopHud::Hide();
    auto* app = App::AppCommon::instance;
    if (!app) return;
    // SetPost uses the same test to choose between the played look and the countdown, so the two
    // must change together. With 3 plays today, 10 paid and 11 in all, the banner is hidden; once
    // the paid count is 11 too, it shows.
    if (LXUser::PaidPlayCount() == LXUser::PlayCount() || LXUser::TodayPlayCount() < 3)
        app->ShowAdBanner();
    else
        app->HideAdBanner();
}

void UIController::RefreshCoins() {
    int32_t cash = LXUser::Cash();
    // Update calls this every frame, so the text is formatted and set only when the balance
    // differs from the one last shown.
    if (cash == _shownCoins) return;
    _shownCoins = cash;
    SetLabel(m_Coins, ExtensionMethod::Grouped(cash));
}

// Coins change under the main screen (the daily gift, the inbox, the shop): the balance
// follows while it shows. While a dialog shows the top HUD's strip, that strip is the one
// balance on the screen.
void UIController::Update() {
    if (!TitleShown() || !LXUser::IsInitialize()) return;
    RefreshCoins();
    // Switches the label's parent, so whatever sits beside the number goes with it.
    if (m_Coins) SetActive(m_Coins->node()->parent(), !TopHud::isShow);
}

void UIController::OnClickCoins() {
    SoundManager::PlayFX_BTN();
    ClearBannerUntilClosed(PopupManager::ShowPopup<PopupCashShop>());
}

void UIController::ShowIngame() {
    if (!singleton) return;
    SetActive(singleton->m_Title, false);
    SetActive(singleton->m_IngameCanvas, true);
}

void UIController::HideTitle() {
    if (singleton) SetActive(singleton->m_Title, false);
}

// Reads each text from the locale again on every call, so a language change reaches the title
// through here. SetPost then works out the post's look and its timers afresh.
void UIController::Refresh() {
    if (!singleton) return;
    SetLabel(singleton->m_StageSelectLabel, ExtensionMethod::Locale("MAIN_STAGE_SELECT"));
    SetLabel(singleton->m_PostLabel, ExtensionMethod::Locale("TITLE_POST_LABEL"));
    SetLabel(singleton->m_PlayedLabel, ExtensionMethod::Locale("TITLE_POST_CONTINUE"));
    SetLabel(singleton->m_WaitLabel, ExtensionMethod::Locale("POPUP_STAGECLEAR_TIME_LABEL"));
    singleton->SetPost();
    SetMsgNew();
    singleton->RefreshCoins();
}

void UIController::SetMsgNew() {
    if (!singleton) return;
    // The mark shows if either source holds a message: the list fetched from the server or the
    // player's own messages, where GrantMission puts rewards.
    bool waiting = !ServerData::singleton().messageList.empty() || !LXUser::Messages().empty();
    SetActive(singleton->m_MsgNew, waiting);
}

void UIController::ShowLoading() {
    if (!singleton) return;
    SetActive(singleton->m_Loading, true);
    // Kept apart from the node's state, so isLoading answers correctly even when m_Loading is not
    // assigned.
    singleton->_isLoading = true;
}

void UIController::HideLoading() {
    if (!singleton) return;
    SetActive(singleton->m_Loading, false);
    singleton->_isLoading = false;
}

bool UIController::isLoading() {
    return singleton && singleton->_isLoading;
}

Platform::DateTime UIController::nextAvailableTm() {
    // With a screen this is the time stored by its last SetPost, the same one the countdown runs
    // to; without one it is worked out from the present moment.
    if (singleton) return singleton->nextAvailableTime;
    return DayRollover::NextOpening(Platform::Time::Now(),
                                    GameSystemsValue(GameSystemsID::PLAY_RESET_TIME_HOUR));
}

// One of the two nodes shows at a time: m_SoundOff while the music is on, m_SoundOn while it is
// muted. Only the music switch is read, although the buttons set music and effects together.
void UIController::RefreshSoundButtons() {
    bool muted = SoundManager::IsMuteBGM();
    SetActive(m_SoundOff, !muted);
    SetActive(m_SoundOn, muted);
}

// ---- The post ----

void UIController::SetPost() {
    SetActive(m_BTN_SelStg, LXUser::LastPlayDay() > 0 || LXUser::TodayPlayCount() > 0);
    // SetPost runs on every refresh, so the former countdown is stopped first; otherwise each
    // refresh in countdown mode would add another routine writing the same label.
    if (_timer) StopRoutine(_timer);
    _timer = 0;

    int resetHour = GameSystemsValue(GameSystemsID::PLAY_RESET_TIME_HOUR);
    Platform::DateTime now = Platform::Time::Now();
    // Must be set before the countdown starts, as Co_Timer measures against it.
    nextAvailableTime = DayRollover::NextOpening(now, resetHour);
    // With a reset hour of 0 the day check, the bonus and the choice of look are all skipped, and
    // the post keeps the look it had.
    if (resetHour == 0) return;
    // A new day since the last play clears today's count. This has to happen before the count is
    // used below to choose the look.
    if (DayRollover::StartsNewDay(LXUser::LastPlayTime(), now)) LXUser::SetTodayPlayCount(0);

    // The day's gift stays claimed once a day, also after the last day of the map.
    const bool bonusClaimedToday = LXUser::LastDailyBonusTime().Day() == now.Day();
    if (bonusClaimedToday)
        StartBonusTimer();
    else
        SetDailyBonusActive();
    // Past the end of the map there is nothing to play, so the replay buttons and the status line
    // are left untouched.
    if (LXUser::LastPlayDay() >= kMaxStage) {
        SetModePostCommingSoon();
        return;
    }
    // No play today gives the new look, and 1 or 2 plays give the played look. From 3 on, the
    // played look needs the paid count to equal the total count; otherwise the countdown runs.
    if (LXUser::TodayPlayCount() == 0)
        SetModePostNew();
    else if (LXUser::PaidPlayCount() == LXUser::PlayCount() || LXUser::TodayPlayCount() < 3)
        SetModePostPlayed();
    else
        SetModePostCountDown();
    SetReplayButtons();
    SetStatusLine();
}

void UIController::SetStatusLine() {
    // Hidden first, as only the middle branch below turns it on again.
    if (m_BonusStgMark) m_BonusStgMark->SetEnabled(false);
    int day = LXUser::LastPlayDay();
    // Slots 3 and 4 are the last two of the day. This test comes before the count, so a day with
    // both cleared gets the first text even though its count is 3 or more.
    if (IsCleared(LXUser::GetPlayMap(day, 3)) && IsCleared(LXUser::GetPlayMap(day, 4))) {
        SetLabel(m_CurStage, ExtensionMethod::Locale("MAIN_STAGE_STATUS_1"));
    } else if (LXUser::TodayPlayCount() >= 3) {
        if (m_BonusStgMark) m_BonusStgMark->SetEnabled(true);
        SetLabel(m_CurStage, ExtensionMethod::Locale("MAIN_STAGE_STATUS_2"));
    } else {
        // Day and stage are stored from zero and shown from one: a last day of 6 with 1 play today
        // fills in 7 and 2.
        SetLabel(m_CurStage, FormatText(ExtensionMethod::Locale("MAIN_STAGE_STATUS_3"), day + 1,
                                        LXUser::TodayPlayCount() + 1));
    }
}

void UIController::ShowPostLooks(bool on, bool on2, bool off) {
    for (auto* node : m_PostOnImgs)
        SetActive(node, on);
    for (auto* node : m_PostOn2Imgs)
        SetActive(node, on2);
    for (auto* node : m_PostOffImgs)
        SetActive(node, off);
}

void UIController::SetModePostCommingSoon() {
    postStatus = EPOST_STATUS::CommingSoon;
    ShowPostLooks(false, false, true);
    // Element 1 is the play-by-video button: there is no next day to skip to.
    if (m_PostOffImgs.size() > 1) SetActive(m_PostOffImgs[1], false);
    SetLabel(m_RemaindTime, ExtensionMethod::Locale("MAIN_COMMING_SOON"));
    App::GameAnalytics::Analytics_ComingSoon();
}

void UIController::SetModePostNew() {
    postStatus = EPOST_STATUS::New;
    ShowPostLooks(true, false, false);
}

void UIController::SetModePostPlayed() {
    postStatus = EPOST_STATUS::Played;
    ShowPostLooks(false, true, false);
}

// The one mode that needs a clock. The routine's id is kept in _timer so that the next SetPost can
// stop it.
void UIController::SetModePostCountDown() {
    postStatus = EPOST_STATUS::CountDown;
    ShowPostLooks(false, false, true);
    _timer = StartRoutine(Co_Timer());
}

Platform::Routine UIController::Co_Timer() {
    while (true) {
        int64_t remaining = nextAvailableTime.SecondsSince(Platform::Time::Now());
        // At exactly 0 the label still shows 00:00:00 for one more wait; the change of look comes
        // once the time has passed.
        if (remaining < 0) {
            // Cleared before SetPost, which would otherwise stop the very routine that is calling
            // it.
            _timer = 0;
            SetPost();
            co_return;
        }
        // Hours, minutes and seconds from one number: 3725 gives 3725 / 3600 = 1, 62 % 60 = 2 and
        // 3725 % 60 = 5, shown as 01:02:05.
        SetLabel(m_RemaindTime, fmt::format("{:02}:{:02}:{:02}", remaining / 3600,
                                            remaining / 60 % 60, remaining % 60));
        co_await Platform::WaitSeconds{1};
    }
}

void UIController::SetReplayButtons() {
    for (size_t i = 0; i < m_ReplayOnbuttons.size(); ++i) {
        // Slots are played in order, so the count alone tells which are done: with 2 plays today,
        // indices 0 and 1 show their labels and the others show m_ReplayOnbuttons. The label list
        // may be the shorter one.
        bool played = int(i) < LXUser::TodayPlayCount();
        if (i < m_ReplayLabels.size()) SetActive(m_ReplayLabels[i], played);
        SetActive(m_ReplayOnbuttons[i], !played);
    }
}

// ---- Buttons ----

// A second press in the same frame, after the first has already left for the stage, does
// nothing: it would start the stage again.
bool UIController::TitleShown() const {
    // Looks at the whole hierarchy, so a title under an inactive parent counts as not shown.
    return m_Title && m_Title->activeInHierarchy();
}

void UIController::OnPlay() {
    if (!TitleShown()) return;
    SoundManager::PlayFX_BTN();
    // Today's count doubles as the index of the next slot: after 2 plays the next stage is slot 2,
    // the third.
    PlayIngame(LXUser::LastPlayDay(), LXUser::TodayPlayCount());
}

void UIController::OnPlayAds() {
    SoundManager::PlayFX_BTN();
    auto* app = App::AppCommon::instance;
    // A second press while the video is up must not skip a second day.
    if (!app || _videoPending || !TitleShown()) return;
    // Set before the request, so that an answer arriving at once still clears it afterwards. It is
    // cleared whether or not the reward was earned, which lets the player try again.
    _videoPending = true;
    app->ShowRewardBasedVideo([this](bool rewarded) {
        _videoPending = false;
        if (!rewarded) return;
        LXUser::SetTodayPlayCount(0); // the next day starts now
        // Saved before the level starts, so the day won with the video is kept even if the level
        // cannot be loaded.
        LXUser::Save();
        // The event is sent only for a stage that started, and after PlayIngame, which sets the
        // StageName it reports.
        if (PlayIngame(LXUser::LastPlayDay(), LXUser::TodayPlayCount()))
            App::GameAnalytics::Analytics_PurchaseNextStageDay(App::Analytics_UIFunnel::main,
                                                               LXUser::StageName);
    });
}

void UIController::OnSelectStage() {
    SoundManager::PlayFX_BTN();
    ClearBannerUntilClosed(PopupManager::ShowPopup("PopupStageSelect"));
}

void UIController::OnSelectLanguage() {
    SoundManager::PlayFX_BTN();
    ClearBannerUntilClosed(PopupManager::ShowPopup("PopupLanguage"));
}

void UIController::OnClickOption() {
    SoundManager::PlayFX_BTN();
    ClearBannerUntilClosed(PopupManager::ShowPopup<PopupOption>());
}

void UIController::OnTutorial() {
    SoundManager::PlayFX_BTN();
    ClearBannerUntilClosed(PopupManager::ShowPopup<PopupTutorial>());
}

// The banner lies over everything, and a tall dialog would reach under it on a notched
// screen: it gives way while a dialog opened from here is open, and comes back by the
// title's own rule once the last one closes.
void UIController::ClearBannerUntilClosed(Popup* popup) {
    if (!popup) return;
    if (auto* app = App::AppCommon::instance) app->HideAdBanner();
    // Looks up singleton when the popup closes instead of capturing this, because the screen may
    // have gone or changed by then.
    popup->event_close = [] {
        if (singleton && singleton->TitleShown() && PopupManager::GetPopupCount() == 0)
            singleton->ApplyTitleHud();
    };
}

void UIController::OnAchivement() {
    App::GameAnalytics::Analytics_UiClick(App::Analytics_UI_PATH::achievement);
    SoundManager::PlayFX_BTN();
    App::GamesService::ShowAchievementsUI();
}

void UIController::OnRanking() {
    App::GameAnalytics::Analytics_UiClick(App::Analytics_UI_PATH::ranking);
    SoundManager::PlayFX_BTN();
    App::GamesService::ShowLeaderboardUI();
}

void UIController::OnSoundOn() {
    SoundManager::PlayFX_BTN();
    // The mute observer set in Awake redraws the speaker buttons, so the handlers do not refresh
    // them.
    SoundManager::SetIsMuteBGM(false);
    SoundManager::SetIsMuteSFX(false);
}

// The click plays before the effects are muted, or it would not be heard.
void UIController::OnSoundOff() {
    SoundManager::PlayFX_BTN();
    SoundManager::SetIsMuteBGM(true);
    SoundManager::SetIsMuteSFX(true);
}

// The inbox opens in either case; a fresh fetch is made only when the app exists and no backend
// work is under way.
void UIController::OnClickMsg() {
    SoundManager::PlayFX_BTN();
    auto* app = App::AppCommon::instance;
    if (app) app->HideAdBanner();
    if (!app || App::AppCommon::isProcessInBackend)
        ShowMessageBox(); // what start-up has loaded so far
    else
        StartRoutine(Co_LoadMsg());
}

Platform::Routine UIController::Co_LoadMsg() {
    auto* app = App::AppCommon::instance;
    ShowLoading();
    // Shared: the answer may come after this routine was stopped with the screen.
    auto answered = std::make_shared<bool>(false);
    // Either callback ends the wait. Without a snapshot nothing is parsed, and the box opens with
    // the messages already held. The parse comes before the flag, so the routine never resumes on
    // a half-read list.
    app->FetchMessageData(
        [answered](const Platform::DataSnapshot* snapshot) {
            ServerData::singleton().Parse<Server::Data::Message>(snapshot);
            *answered = true;
        },
        [answered] { *answered = true; });
    // The fetch has its own time-outs; the loading indicator stays until it answers. A frame
    // loop, not WaitUntil: g++ 12 frees a capturing awaiter's predicate twice.
    while (!*answered)
        co_await Platform::NextFrame{};
    ServerData::singleton().RemoveExpiredMsg();
    HideLoading();
    // Hidden a second time because ApplyTitleHud may have brought the banner back during the wait.
    app->HideAdBanner();
    ShowMessageBox();
}

void UIController::ShowMessageBox() {
    auto* box = PopupManager::ShowPopup<PopupMessageBox>();
    if (!box) return;
    box->event_close = [] {
        if (auto* app = App::AppCommon::instance) app->ShowAdBanner();
        // Messages may have been taken or read in the box, so the mark, the balance and the post
        // are worked out again.
        Refresh();
    };
}

// ---- The daily bonus ----

void UIController::SetDailyBonusActive() {
    if (_bonusTimer) StopRoutine(_bonusTimer);
    _bonusTimer = 0;
    if (m_BonusAnimator) {
        // Co_BonusTimer leaves the animator disabled, so it is enabled before the bounce is
        // played.
        m_BonusAnimator->SetEnabled(true);
        m_BonusAnimator->Play("BottomBounce");
    }
    SetLabel(m_DailyBonusLabel, ExtensionMethod::Locale("DAILYBONUS_DONE"));
    SetActive(m_GiftOn, true);
    SetActive(m_GiftOff, false);
}

// Stops a running countdown first, as every SetPost on a day already claimed comes through here
// again.
void UIController::StartBonusTimer() {
    if (_bonusTimer) StopRoutine(_bonusTimer);
    _bonusTimer = 0;
    _bonusTimer = StartRoutine(Co_BonusTimer());
}

Platform::Routine UIController::Co_BonusTimer() {
    if (m_BonusAnimator) {
        m_BonusAnimator->StopPlayback();
        m_BonusAnimator->Rebind(); // the button rests at its own size, not mid-bounce
        m_BonusAnimator->SetEnabled(false);
    }
    // Read once at the start: a later claim takes effect through StartBonusTimer, which replaces
    // this routine.
    Platform::DateTime claimed = LXUser::LastDailyBonusTime();
    SetActive(m_GiftOn, false);
    SetActive(m_GiftOff, true);
    // Label works from the claim time and the clock on every pass, so a late wake-up does not make
    // the countdown drift. An empty result ends the loop and offers the gift again.
    while (auto label = DailyBonusCountdown::Label(claimed, Platform::Time::Now())) {
        SetLabel(m_DailyBonusLabel, *label);
        co_await Platform::WaitRealSeconds{1};
    }
    // Cleared first, so that SetDailyBonusActive does not stop the routine it is called from.
    _bonusTimer = 0;
    SetDailyBonusActive();
}

void UIController::OnClickDailyBonus() {
    // Co_BonusTimer switches m_GiftOn off, so presses during the countdown stop here and do not
    // reach the claim.
    if (!m_GiftOn || !m_GiftOn->activeInHierarchy()) return;
    if (DailyBonusClaim::Claim()) StartBonusTimer();
}

// ---- Play flow ----

std::string UIController::GetStageName(int day, int stage, int& size) {
    // A slot outside 0 to 4 gives size 0 rather than reading past the table. The day is expected
    // to count from one, so callers pass day + 1: size 5 on day index 6 becomes "5x5_7".
    size = stage >= 0 && stage < kSlots ? kStageSizes[stage] : 0;
    return fmt::format("{0}x{0}_{1}", size, day);
}

// The market picks the folder and the rest of the name is the same: "5x5_7" in the Global market
// gives "text/level_en/level_5x5_7".
std::string UIController::LevelPath(const std::string& stageName) {
    switch (App::BuildSetting::market()) {
    case App::BuildSetting::EMarket::Global:
        return "text/level_en/level_" + stageName;
    case App::BuildSetting::EMarket::Japan:
        return "text/level_ja/level_" + stageName;
    default:
        return "text/level/level_" + stageName;
    }
}

bool UIController::PlayIngame(int day, int stg) {
    int size = 0;
    std::string stageName = GetStageName(day + 1, stg, size);
    // The mission follows how many stages were played today, not the slot asked for.
    int count = LXUser::TodayPlayCount();
    static constexpr int kMissionByCount[] = {2, 3, 4, 5, 5};
    MissionTerms mission;
    bool missionDone = false;
    bool coinDone = false;
    // Outside 0 to 4 the fallback time and a reward of 0 stay, and both done flags remain false.
    if (count >= 0 && count < kSlots) {
        // A first play of the day, count 0, takes mission 2, while its done flags are stored under
        // count + 1, here 1.
        mission = MissionOf(kMissionByCount[count]);
        missionDone = LXUser::Mission(count + 1);
        coinDone = LXUser::BonusCoin(count + 1);
    }
    auto* manager = Vellum::WordSearch::GameManager::Instance();
    LeaveForStage();
    LXUser::StageName = stageName;
    if (!manager || !manager->StartLevel(LevelPath(stageName), size, day, stg, missionDone,
                                         mission.time, mission.reward, !coinDone, OnPlayEnd)) {
        ShowLevelFault();
        return false;
    }
    // Stamped only once the stage is really on: a level that cannot be read starts no play.
    LXUser::SetLastPlayTime(Platform::Time::Now());
    App::GameAnalytics::Analytics_StageStart(stageName);
    return true;
}

// Starts a stage again without stamping the last play time. Unlike a first play, the mission comes
// from the slot, so slot 0 takes mission 1, and its done state is read from the play map.
bool UIController::RePlayIngame(int day, int stg) {
    int size = 0;
    std::string stageName = GetStageName(day + 1, stg, size);
    MissionTerms mission;
    if (stg >= 0 && stg < kSlots) mission = MissionOf(stg + 1);
    bool missionDone = LXUser::GetPlayMap(day, stg) == StageStatus::mission_succes;
    auto* manager = Vellum::WordSearch::GameManager::Instance();
    LeaveForStage();
    LXUser::StageName = stageName;
    if (singleton) singleton->_todayReplayStage = stg;
    if (!manager || !manager->StartLevel(LevelPath(stageName), size, day, stg, missionDone,
                                         mission.time, mission.reward, false, OnRePlayEnd)) {
        ShowLevelFault();
        return false;
    }
    return true;
}

// The level could not be read (the puzzle core logged which and why): back to the main screen,
// where the player can try again, with nothing spent or counted.
void UIController::ShowLevelFault() {
    // The title comes back first, since LeaveForStage has already hidden it, and the alert then
    // opens over it.
    ShowTitle();
    auto* alert = PopupManager::ShowPopup<PopupAlert>();
    if (!alert) return;
    SetLabel(alert->m_Title, ExtensionMethod::Locale("LEVEL_LOAD_FAIL_TITLE"));
    SetLabel(alert->m_Contents, ExtensionMethod::Locale("LEVEL_LOAD_FAIL"));
    SetLabel(alert->m_Label_BtnOK, ExtensionMethod::Locale("STAGECLEAR_LEBEL_OK"));
}

// Depends on today's count, so after a play it must be called once OnPlayEnd has raised that
// count.
int32_t UIController::GetPlayCost() {
    return DayRollover::PlayCost(GameSystems::Get(GameSystemsID::PLAY_COST),
                                 LXUser::TodayPlayCount());
}

void UIController::GrantMission(bool isMissionComplete, int day, int stage) {
    StageStatus status = LXUser::GetPlayMap(day, stage);
    // A mission already won ends here: it earns no second reward, and a later replay that misses
    // the mission cannot lower the status to played.
    if (status == StageStatus::mission_succes) return;
    if (!isMissionComplete) {
        LXUser::SetPlayMap(day, stage, StageStatus::played);
        return;
    }
    LXUser::SetPlayMap(day, stage, StageStatus::mission_succes);
    if (stage < 0 || stage >= kSlots) {
        Platform::Log::Error("[MetaGame.UIController.OnPlayEnd()] CRITICAL_ERROR");
        return;
    }
    const auto* mission = ServerStatic::Get<Server::Static::Mission>(stage + 1);
    if (!mission) return;
    // The id is built from the zero-based day and slot and the text from one-based numbers: day 6,
    // slot 2 gives the id "m_6_2" and a text starting with "7-3".
    std::string id = fmt::format("m_{0}_{1}", day, stage);
    // One message per stage: the id keeps a second copy out of the inbox.
    if (!LXUser::Messages().ContainsKey(id)) {
        Server::Data::Message message;
        message.id = id;
        message.type = int32_t(Server::Data::Message::EType::MISSON);
        message.msg = fmt::format("{0}-{1} ", day + 1, stage + 1) +
                      ExtensionMethod::Locale("MISSION_REWARD_TITLE");
        message.tm = Platform::Time::Now().ToString();
        message.expire_day = kMissionExpireDays;
        // The coins are not added to the balance here; they travel with the message.
        message.cash = mission->reward;
        message.hint = 0;
        message.accept = ExtensionMethod::Locale("MSG_ACCEPT");
        LXUser::Messages().Add(std::move(message));
    }
    // The banner names the limit the timer really ran with: the first play takes its mission by
    // the day's play count, so the stage's own row may hold another time.
    auto* manager = Vellum::WordSearch::GameManager::Instance();
    TopHud::ShowMissionFx(mission->reward, manager ? manager->MissionTimeSec() : mission->time,
                          true);
}

// Both counts are raised before the dialog opens, because ShowStageClear and GetPlayCost read
// them. The sync and the save come last, so they include the mission result and the new counts.
void UIController::OnPlayEnd(bool isMissionComplete, int day, int stage) {
    App::GameAnalytics::Analytics_StageClear(LXUser::StageName, isMissionComplete);
    GrantMission(isMissionComplete, day, stage);
    LXUser::SetPlayCount(LXUser::PlayCount() + 1);
    LXUser::SetTodayPlayCount(LXUser::TodayPlayCount() + 1);
    ShowStageClear(GameSystemsValue(GameSystemsID::PLAY_REWARD), false, day, stage);
    if (auto* app = App::AppCommon::instance)
        app->Backend_SyncUserData(nullptr, App::AppCommon::DATABASE_URL(), LXUser::ToJsonString());
    LXUser::Save();
}

// Leaves the play counts alone, so a replay uses up none of the day's stages. A mission won on a
// replay still adds its message, but its banner is taken down at once.
void UIController::OnRePlayEnd(bool isMissionComplete, int day, int stage) {
    GrantMission(isMissionComplete, day, stage);
    TopHud::HideMissionFx();
    ShowStageClear(0, true, day, stage);
    LXUser::Save();
}

void UIController::ShowStageClear(int rewardAmount, bool isReplay, int day, int stage) {
    auto* popup = PopupManager::ShowPopup<PopupStageClear>();
    // Without the stage-clear dialog the player would be left on an emptied grid.
    if (!popup) {
        ShowTitle();
        return;
    }
    int bonus = InGame::PlayData::getCash;
    // A replay ends here: it gets no play cost, no interstitial and no close handler.
    if (isReplay) {
        popup->SetReward(rewardAmount, bonus);
        popup->SetExitOnlyState(true);
        return;
    }
    popup->SetDayStage(day, stage);
    popup->SetReward(rewardAmount, bonus);
    popup->event_close = [] { App::AdManager::CloseInterstitial(); };
    // On day index 4, after the second play, the count is 2: the ad is requested and the cost
    // follows 2 seconds later. After the third play the count is 3, so the cost shows at once.
    if (day >= kInterstitialFromDay && LXUser::TodayPlayCount() <= kInterstitialUpToCount) {
        if (singleton)
            singleton->DelayCall(
                [popup] {
                    // The dialog may have closed during the delay, so the cost is worked out and
                    // set only if it still shows.
                    if (popup->node()->activeInHierarchy()) popup->SetCost(GetPlayCost());
                },
                kDelayedCostSeconds);
        if (auto* app = App::AppCommon::instance) app->ShowAd_OnGameClear();
    } else {
        popup->SetCost(GetPlayCost());
    }
}

// The registered names are plain strings, separate from the C++ members: renaming a member does
// not change the name it is registered under.
void UIController::Reflect() {
    Platform::ClassBuilder<UIController>("UIController", "MetaGame.UIController")
        .Base<Platform::Behaviour>()
        .Field("m_Title", &UIController::m_Title)
        .Field("m_BTN_SelStg", &UIController::m_BTN_SelStg)
        .Field("m_IngameCanvas", &UIController::m_IngameCanvas)
        .Field("m_Loading", &UIController::m_Loading)
        .Field("m_RemaindTime", &UIController::m_RemaindTime)
        .Field("m_CurStage", &UIController::m_CurStage)
        .Field("m_StageSelectLabel", &UIController::m_StageSelectLabel)
        .Field("m_MsgNew", &UIController::m_MsgNew)
        .Field("m_Msg", &UIController::m_Msg)
        .Field("m_SoundOn", &UIController::m_SoundOn)
        .Field("m_SoundOff", &UIController::m_SoundOff)
        .Field("m_PostOnImgs", &UIController::m_PostOnImgs)
        .Field("m_PostOn2Imgs", &UIController::m_PostOn2Imgs)
        .Field("m_PostOffImgs", &UIController::m_PostOffImgs)
        .Field("m_ReplayButtons", &UIController::m_ReplayButtons)
        .Field("m_ReplayOnbuttons", &UIController::m_ReplayOnbuttons)
        .Field("m_ReplayLabels", &UIController::m_ReplayLabels)
        .Field("m_PostObj", &UIController::m_PostObj)
        .Field("m_BonusStgMark", &UIController::m_BonusStgMark)
        .Field("m_BonusAnimator", &UIController::m_BonusAnimator)
        .Field("m_DailyBonusBtn", &UIController::m_DailyBonusBtn)
        .Field("m_DailyBonusLabel", &UIController::m_DailyBonusLabel)
        .Field("m_GiftOn", &UIController::m_GiftOn)
        .Field("m_GiftOff", &UIController::m_GiftOff)
        .Field("m_Coins", &UIController::m_Coins)
        .Field("m_PostLabel", &UIController::m_PostLabel)
        .Field("m_PlayedLabel", &UIController::m_PlayedLabel)
        .Field("m_WaitLabel", &UIController::m_WaitLabel)
        .Handler("OnPlay", &UIController::OnPlay)
        .Handler("OnPlayAds", &UIController::OnPlayAds)
        .Handler("OnSelectStage", &UIController::OnSelectStage)
        .Handler("OnSelectLanguage", &UIController::OnSelectLanguage)
        .Handler("OnClickOption", &UIController::OnClickOption)
        .Handler("OnTutorial", &UIController::OnTutorial)
        .Handler("OnAchivement", &UIController::OnAchivement)
        .Handler("OnRanking", &UIController::OnRanking)
        .Handler("OnClickCoins", &UIController::OnClickCoins)
        .Handler("OnSoundOn", &UIController::OnSoundOn)
        .Handler("OnSoundOff", &UIController::OnSoundOff)
        .Handler("OnClickMsg", &UIController::OnClickMsg)
        .Handler("OnClickDailyBonus", &UIController::OnClickDailyBonus);
    using Json = nlohmann::ordered_json;
    // The values are registered as functions, so each one is worked out when it is asked for and
    // not at registration.
    Platform::Inspector::RegisterStatic("MetaGame.UIController.postStatus",
                                        [] { return Json(int(postStatus)); });
    Platform::Inspector::RegisterStatic("MetaGame.UIController.GetPlayCost",
                                        [] { return Json(GetPlayCost()); });
    // Goes through the static method, so it also gives a time when no screen exists.
    Platform::Inspector::RegisterStatic("MetaGame.UIController.nextAvailableTm",
                                        [] { return Json(nextAvailableTm().ToString()); });
}

} // namespace MetaGame
