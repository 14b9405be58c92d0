/*
 * Runs the header above the puzzle grid: hint count and button, collected coins, answer progress,
 * the mission countdown, the success or fail flash, and the quit and report dialogs. The puzzle
 * core calls in through HeaderHooks, installed in Awake; these lead to static methods that act on
 * the one controller in singleton and do nothing when there is none. The countdown, hint sound and
 * flash are routines whose ids are kept so that a restart can stop the earlier run. Coins come
 * from the shared PlayData::getCash, while hint use and purchases go through Ledger and are
 * followed by RefreshText.
 */
#include "ingame/UIController.h"

#include "ingame/MetaGameHooks.h"

#include <string_view>

#include "app/AppCommon.h"
#include "app/GameAnalytics.h"
#include "app/LXSoundManager.h"
#include "app/PopupAlert.h"
#include "app/PopupConfirm.h"
#include "app/PopupManager.h"
#include "data/GameSystems.h"
#include "data/Systems.h"
#include "ingame/PlayData.h"
#include "kestrel/ExtensionMethod.h"
#include "platform/Animator.h"
#include "platform/ClassRegistry.h"
#include "platform/Device.h"
#include "platform/Image.h"
#include "platform/Inspector.h"
#include "platform/Node.h"
#include "platform/Text.h"
#include "platform/Time.h"
#include "player/LXUser.h"
#include "player/Ledger.h"
#include "puzzle/GameManager.h"

namespace InGame {

using App::LXSoundManager;
using App::SoundManager;
using KestrelUtil::ExtensionMethod;
using MetaGame::PopupAlert;
using MetaGame::PopupConfirm;
using MetaGame::PopupManager;

// Set in Awake and again in OnEnable, cleared in OnDestroy. The static calls test it first, so a
// call that comes while no header exists has no effect.
UIController* UIController::singleton = nullptr;

namespace {

constexpr float kShowTitleDelay = 0.35f;
constexpr float kResultSeconds = 1.0f;
constexpr float kHintSoundInterval = 0.85f;
// With the slack the limit is 2 - 0.000001 = 1.999999 s, so a gap measured as 1.9999999 s still
// counts as two seconds.
constexpr double kClockSlack = 1e-6;

// Each use and purchase of hints is its own ledger entry.
std::string HintKey(const char* what) {
    // One serial runs through uses and purchases alike, and a purchase that cannot be paid takes a
    // number too. With stage name "7" and serial 3 a use reads "hint_use:7#3".
    static int serial = 0;
    return std::string(what) + ":" + LXUser::StageName + "#" + std::to_string(++serial);
}

std::string ReplaceAll(std::string text, std::string_view from, std::string_view to) {
    // The search resumes behind the inserted text, so a replacement that contains the searched
    // text is not replaced again. The searched text must not be empty: it would match at every
    // position and the loop would not end.
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

int BoardIndex(UIController::EBASE_CNT size) {
    using E = UIController::EBASE_CNT;
    switch (size) {
    case E::BASE_4X4:
        return 0;
    case E::BASE_6X6:
        return 1;
    case E::BASE_8X8:
        return 2;
    case E::BASE_10X10:
        return 3;
    case E::BASE_12X12:
        return 4;
    }
    // The SetStage hook casts a plain int to the enum, so a size such as 5 can arrive here; -1
    // makes SetStage leave all backgrounds off.
    return -1;
}

// Whether a hint can show anything: a board in play with a word still to find.
bool HasWordToHint() {
    using Vellum::WordSearch::GameManager;
    GameManager* manager = GameManager::Instance();
    if (!manager || manager->ActiveGameState != GameManager::GameState::BoardActive) return false;
    const auto& board = manager->ActiveBoard;
    return board && board->foundWords.size() < board->words.size();
}

} // namespace

// The puzzle core reaches the header through these hooks.
void UIController::InstallHeader() {
    using Hooks = Vellum::WordSearch::HeaderHooks;
    // Coins need a hook of their own because PlayData::Reset leaves getCash alone. None of these
    // lambdas captures a controller: the static methods look up singleton when called, so the
    // hooks follow whichever controller is current.
    Hooks::ResetStageCoins = [] { PlayData::getCash = 0; };
    Hooks::SetStage = [](int size, const std::string& fn, int stg) {
        SetStage(EBASE_CNT(size), fn, stg);
    };
    Hooks::RefreshText = [] { RefreshText(); };
    Hooks::StartTimer = [](std::function<void()> onExpired, int missionLimit) {
        StartTimer(std::move(onExpired), missionLimit);
    };
    Hooks::SetAnswerCnt = [](int cur, int total) { SetAnswerCnt(cur, total); };
    Hooks::ShowResultFX = [](bool isSuccess) { ShowResultFX(isSuccess); };
    Hooks::SetHintMode = [](bool on) { SetHintMode(on); };
}

void UIController::Awake() {
    singleton = this;
    InstallHeader();
}

void UIController::OnEnable() {
    singleton = this;
    if (auto* app = App::AppCommon::instance) app->HideAdBanner();
    // Works through singleton, so it has to come after the assignment above.
    RefreshText();
}

// Leaving the screen ends every routine; what they would have undone is undone here.
void UIController::OnDisable() {
    // The ids are only forgotten, not stopped, as the routines have ended with the screen. A stale
    // id kept here would be handed to StopRoutine at the next start.
    _missionRoutine = _hintRoutine = _resultRoutine = 0;
    _missionRunning = false;
    if (m_ResultSuccess) m_ResultSuccess->node()->SetActive(false);
    if (m_ResultFail) m_ResultFail->node()->SetActive(false);
}

void UIController::OnDestroy() {
    // When another controller has already taken over singleton, the hooks serve that one; clearing
    // them here would cut it off from the puzzle core.
    if (singleton != this) return;
    singleton = nullptr;
    Vellum::WordSearch::HeaderHooks::Clear();
}

void UIController::SetStage(EBASE_CNT base_row_cnt, const std::string& fn, int /*today_stage*/) {
    UIController* self = singleton;
    if (!self) return;
    // For example "text/level/level_4x4_1" loses its prefix and becomes "lv/lv_4x4_1".
    self->_stageFileName = ReplaceAll(ReplaceAll(fn, "text/", ""), "level", "lv");
    SetLabel(self->m_DebugText, "");
    // A timer left from the stage before must not end this stage's mission.
    self->StopMissionTimer();
    if (self->m_MissionGauge) self->m_MissionGauge->sizeDelta = {0, 0};
    SetLabel(self->m_GetCoin, "0");
    // Kept in step with the "0" label, so that the first coins of the new stage count as a change
    // in RefreshText.
    self->_prvCoin = 0;
    if (self->m_MissionTimer) self->m_MissionTimer->SetActive(false);
    for (Platform::Node* board : self->m_Boards)
        if (board) board->SetActive(false);
    int index = BoardIndex(base_row_cnt);
    // The scene may hold fewer backgrounds than there are grid sizes, or an empty entry; then none
    // is shown.
    if (index >= 0 && size_t(index) < self->m_Boards.size() && self->m_Boards[size_t(index)])
        self->m_Boards[size_t(index)]->SetActive(true);
    // Silences a hint sound still looping from the stage before and lets OnHint accept presses
    // again.
    self->SetHintModeOn(false);
}

void UIController::RefreshText() {
    UIController* self = singleton;
    if (!self) return;
    int hints = LXUser::Hint();
    // The two displays complement each other: at 0 hints the invitation shows and the count is
    // blank, from 1 on the count shows alone.
    if (self->m_HintAdd) self->m_HintAdd->SetEnabled(hints == 0);
    SetLabel(self->m_HintCount, hints >= 1 ? ExtensionMethod::Grouped(hints) : "");
    if (Platform::Animator* fx = self->m_CoinFx) {
        fx->StopPlayback();
        fx->Rebind();
        fx->SetEnabled(false);
        // Refreshes also come from hint use and from enabling the screen. Comparing with the last
        // amount keeps those from replaying the coin effect: going from 0 to 5 shows "+5" and
        // plays it, a second call at 5 leaves the label and plays nothing.
        if (PlayData::getCash > 0 && PlayData::getCash != self->_prvCoin) {
            fx->SetEnabled(true);
            fx->Play("fx_clear");
            SetLabel(self->m_GetCoin, "+" + ExtensionMethod::Grouped(PlayData::getCash));
        }
    }
    self->_prvCoin = PlayData::getCash;
}

void UIController::SetAnswerCnt(int cur, int total) {
    UIController* self = singleton;
    if (!self) return;
    SetLabel(self->m_AnswerCnt, std::to_string(cur) + "/" + std::to_string(total));
    // A board without words would divide by zero; its bar stays empty.
    float width = total > 0 ? float(int64_t(kAnswerGaugeWidth) * cur) / float(total) : 0;
    // With 3 of 8 words found the label reads "3/8" and the bar is 120 * 3 / 8 = 45 units wide.
    if (self->m_AnswerGauge) self->m_AnswerGauge->sizeDelta = {width, kAnswerGaugeHeight};
    if (Platform::Animator* fx = self->m_MissionFx) {
        fx->StopPlayback();
        fx->Rebind();
        fx->SetEnabled(false);
        // A fresh board reports 0 found words, which must not set off the found effect.
        if (cur > 0) {
            fx->SetEnabled(true);
            fx->Play("fx_clear");
        }
    }
}

// ---- Mission timer ----

void UIController::StartTimer(std::function<void()> callback, int missionLimit) {
    UIController* self = singleton;
    if (!self) return;
    // Has to precede the start: a limit of 0 runs to its end inside RunMissionTimer and hides the
    // group again, which showing it afterwards would undo.
    if (self->m_MissionTimer) self->m_MissionTimer->SetActive(true);
    self->_missionLimit = missionLimit;
    self->RunMissionTimer(std::move(callback), float(missionLimit));
}

// Shared by a fresh start and by the return from the quit question. It leaves _missionLimit alone,
// so a resumed bar keeps its scale: with 15 of 60 seconds left it goes on at a quarter of its
// span. Both parameters are taken by value, since the fields they may come from are overwritten
// here.
void UIController::RunMissionTimer(std::function<void()> callback, float seconds) {
    StopMissionTimer();
    _missionLeft = seconds;
    _missionCallback = std::move(callback);
    // Set before the routine starts, because a routine that expires at once clears it again;
    // setting it later would leave a finished timer marked as running.
    _missionRunning = true;
    // A limit of 0 expires inside StartRoutine already.
    Platform::RoutineId id = StartRoutine(Co_MissionTimer(_missionCallback));
    if (_missionRunning) _missionRoutine = id;
}

// Leaves _missionLeft and _missionCallback as they are; OnExit relies on both to resume the
// countdown after stopping it.
void UIController::StopMissionTimer() {
    if (_missionRoutine) StopRoutine(_missionRoutine);
    _missionRoutine = 0;
    _missionRunning = false;
}

Platform::Routine UIController::Co_MissionTimer(std::function<void()> callback) {
    if (_missionLimit > 0) {
        while (_missionLeft > 0) {
            if (m_MissionGauge)
                m_MissionGauge->sizeDelta = {
                    // The width runs from 315 units at the full limit down towards 15. With 15 of
                    // 60 seconds left it is 15 + 15 / 60 * 300 = 90.
                    kMissionGaugeMin + _missionLeft / float(_missionLimit) * kMissionGaugeSpan,
                    kMissionGaugeHeight};
            _missionLeft -= Platform::Time::deltaTime();
            co_await Platform::NextFrame{};
        }
    }
    _missionLeft = 0;
    // The state is cleared before the callback runs. A callback that starts the next timer goes
    // through StopMissionTimer, which would otherwise stop the very routine it is being called
    // from.
    _missionRoutine = 0;
    _missionRunning = false;
    // The routine still holds its own copy in the callback parameter, so dropping the field does
    // not take away what is about to be called.
    _missionCallback = nullptr;
    if (m_MissionGauge) m_MissionGauge->sizeDelta = {0, 0};
    if (callback) callback();
    // The callback may have started the next timer, which keeps its group on screen.
    if (m_MissionTimer && !_missionRunning) m_MissionTimer->SetActive(false);
    co_await Platform::NextFrame{};
}

// ---- Result flash ----

void UIController::ShowResultFX(bool isSuccess) {
    UIController* self = singleton;
    if (!self) return;
    // The earlier flash would otherwise wake up during the new one and hide its image too soon. A
    // second verdict after 0.4 s therefore still stays for its full second.
    if (self->_resultRoutine) self->StopRoutine(self->_resultRoutine);
    self->_resultRoutine = self->StartRoutine(self->Co_ShowResult(isSuccess));
}

Platform::Routine UIController::Co_ShowResult(bool isSuccess) {
    SoundManager::PlayFX(isSuccess ? LXSoundManager::SFX_success : LXSoundManager::SFX_fail);
    if (m_ResultSuccess) m_ResultSuccess->node()->SetActive(isSuccess);
    if (m_ResultFail) m_ResultFail->node()->SetActive(!isSuccess);
    co_await Platform::WaitSeconds{kResultSeconds};
    if (m_ResultSuccess) m_ResultSuccess->node()->SetActive(false);
    if (m_ResultFail) m_ResultFail->node()->SetActive(false);
    // Marks the flash as finished, so the next ShowResultFX does not try to stop a routine that
    // has ended.
    _resultRoutine = 0;
}

// ---- Hints ----

bool UIController::HintMode() {
    return singleton && singleton->_hint;
}

void UIController::SetHintMode(bool on) {
    if (singleton) singleton->SetHintModeOn(on);
}

void UIController::SetHintModeOn(bool on) {
    _hint = on;
    // Switching on while already on replaces the running loop, so two sound loops never overlap.
    if (_hintRoutine) StopRoutine(_hintRoutine);
    _hintRoutine = on ? StartRoutine(Co_HintSound()) : 0;
}

Platform::Routine UIController::Co_HintSound() {
    // Has no end of its own: it stops when SetHintModeOn stops it or when the screen is left.
    while (true) {
        SoundManager::PlayFX(LXSoundManager::SFX_hint);
        co_await Platform::WaitSeconds{kHintSoundInterval};
    }
}

void UIController::OnHint() {
    if (_hint) return;
    // Between the last word and the end of the stage there is nothing left to show: a hint
    // spent then would be lost, and its sound would loop on over the stage-clear popup.
    if (!HasWordToHint()) return;
    // Frame times add up with rounding: presses exactly two seconds apart must both act.
    double now = Platform::Time::realtimeAsDouble();
    if (now - prvTime < kHintGuardSeconds - kClockSlack) return;
    // Recorded only for a press that passed the checks above, so hasty presses do not prolong the
    // wait: after one at 10 s, presses at 11 s are ignored and one at 12 s acts.
    prvTime = now;
    SoundManager::PlayFX_BTN();
    if (LXUser::Hint() > 0) {
        Ledger::Charge(HintKey("hint_use"), Currency::Hints, 1);
        App::GameAnalytics::Analytics_UseItemHint(_stageFileName);
        // Comes after the charge, because it reads the number of hints owned afresh.
        RefreshText();
        InputHint();
        return;
    }
    // Out of hints: the purchase dialog, whose OK buys (once, however often it is pressed).
    MetaGameHooks::OfferHints([this] { BuyHint(); });
}

void UIController::BuyHint() {
    using Server::Static::GameSystems;
    using Server::Static::GameSystemsID;
    int cost = ExtensionMethod::IntValue(GameSystems::Get(GameSystemsID::BUY_HINT_COST));
    int cnt = ExtensionMethod::IntValue(GameSystems::Get(GameSystemsID::BUY_HINT_CNT));
    // Made once and reused, since another HintKey call would give a different serial. The payout
    // below adds ":hints", which ties it to its charge while keeping the two entries apart.
    const std::string purchase = HintKey("hint_purchase");
    // Hints are paid out only after the coins were charged; a refused charge leads to the shop
    // with nothing granted.
    if (!Ledger::Charge(purchase, Currency::Coins, cost)) {
        MetaGameHooks::OpenCashShop();
        return;
    }
    SoundManager::PlayFX(LXSoundManager::SFX_use_coin);
    Ledger::Pay({purchase + ":hints", Currency::Hints, cnt});
    MetaGameHooks::ShowHintGetFx(cnt);
    App::GameAnalytics::Analytics_PurchaseItemHint(LXUser::StageName);
    RefreshText();
    // The purchase ends as the purchase popup's close does: the strip leaves the header free
    // (its coin count-down finishes first).
    MetaGameHooks::HideTopHud();
}

// Charges nothing itself; OnHint pays first. Once the mode is on, OnHint ignores presses until
// SetStage or the SetHintMode hook turns it off.
void UIController::InputHint() {
    SetHintModeOn(true);
    if (auto* manager = Vellum::WordSearch::GameManager::Instance()) manager->HintHighlightWord();
}

// ---- Quit ----

void UIController::OnExit() {
    // Must be read before StopMissionTimer, which clears the flag. It tells the stay branch
    // whether there was a countdown to resume.
    bool timerRunning = _missionRunning;
    StopMissionTimer();
    SoundManager::PlayFX_BTN();
    PlayData::IsPause = true;
    // Staying on: the mission goes on with the time it had left.
    auto stay = [this, timerRunning, callback = _missionCallback] {
        PlayData::IsPause = false;
        // Skipped when no countdown was running, so staying in a stage without a mission starts
        // none. With 12.5 seconds left at the press, the countdown continues from 12.5.
        if (timerRunning) RunMissionTimer(callback, _missionLeft);
    };
    auto* alert = PopupManager::ShowPopup<PopupAlert>();
    if (!alert) { // nothing to ask with: play goes on
        stay();
        return;
    }
    SetLabel(alert->m_Title, ExtensionMethod::Locale("INGAME_QUIT_TITLE"));
    SetLabel(alert->m_Contents, ExtensionMethod::Locale("INGAME_QUIT_CONTENTS"));
    SetLabel(alert->m_Label_BtnOK, ExtensionMethod::Locale("INGAME_QUIT_QUIT"));
    alert->event_ok = [this, alert] {
        // Closing the popup means staying. Once the player has chosen to quit, the handler is
        // removed so that the close does not resume the timer and lift the pause.
        alert->event_close = nullptr;
        DelayCall([this] { ShowTitle(); }, kShowTitleDelay);
    };
    alert->event_close = stay;
}

void UIController::ShowTitle() {
    MetaGameHooks::ShowTitle();
}

// ---- Report a faulty stage ----

void UIController::OnReport() {
    auto* confirm = PopupManager::ShowPopup<PopupConfirm>();
    if (!confirm) return;
    // The title says what is asked, so the body need not repeat it.
    SetLabel(confirm->m_Title, ExtensionMethod::Locale("REPORT_TITLE"));
    SetLabel(confirm->m_Label_BtnLeft, ExtensionMethod::Locale("REPORT_REPORT"));
    SetLabel(confirm->m_Label_BtnRight, ExtensionMethod::Locale("REPORT_NO"));
    SetLabel(confirm->m_Contents, ExtensionMethod::Locale("REPORT_CONTENTS"));
    confirm->event_right = [confirm] { confirm->OnClose(); };
    confirm->event_left = [this, confirm] {
        confirm->OnClose();
        SendReportMail();
    };
    // Logged as soon as the question is on screen, whichever button is pressed afterwards.
    App::GameAnalytics::Analytics_Report();
}

// The mail is read by the Korean support team, so its texts stay as they are in every market.
void UIController::SendReportMail() {
    const std::string& to = Statics::Systems::Get(Statics::SystemsID::HELP_TO);
    const std::string& stage = LXUser::StageName;
    std::string subject = App::AppCommon::EscapeURL("[신고하기] " + stage);
    std::string body = "\n\n\n스테이지 정보 : " + stage +
                       "\n\n\n잘못된 문제를 설명해주세요 :(빈칸으로 보내주셔도 됩니다.)\n\n\n"
                       "건의사항:(빈칸으로 보내주셔도 됩니다.)\n\n\n";
    std::string id = App::AppCommon::DEVICE_UID();
    if (!id.empty()) body = "\n\n\n유저 정보 : " + id + body;
    // The body is escaped only here, after the optional user id was put in front, so that the line
    // breaks and Korean text of both parts are encoded for the URL.
    Platform::Device::OpenURL("mailto:" + to + "?subject=" + subject +
                              "&body=" + App::AppCommon::EscapeURL(body));
}

// ---- Positions for the balloons' flying effects ----

Platform::Vec2 UIController::GetMissionPos() {
    if (!singleton || !singleton->m_MissionFx) return {};
    return singleton->m_MissionFx->node()->WorldPosition();
}

Platform::Vec2 UIController::GetCoinPos() {
    if (!singleton || !singleton->m_CoinFx) return {};
    return singleton->m_CoinFx->node()->WorldPosition();
}

bool UIController::IsIngamePlaying() {
    // Tells whether the header's node is active on screen; PlayData::IsPlaying and the pause flag
    // play no part.
    return singleton && singleton->node() && singleton->node()->activeInHierarchy();
}

void UIController::Reflect() {
    Platform::ClassBuilder<UIController>("InGame.UIController", "InGame.UIController")
        .Base<Platform::Behaviour>()
        .Field("m_DebugText", &UIController::m_DebugText)
        .Field("m_HintCount", &UIController::m_HintCount)
        .Field("m_GetCoin", &UIController::m_GetCoin)
        .Field("m_AnswerCnt", &UIController::m_AnswerCnt)
        .Field("m_AnswerGauge", &UIController::m_AnswerGauge)
        .Field("m_MissionGauge", &UIController::m_MissionGauge)
        .Field("m_HintAdd", &UIController::m_HintAdd)
        .Field("m_ResultFail", &UIController::m_ResultFail)
        .Field("m_ResultSuccess", &UIController::m_ResultSuccess)
        .Field("m_CoinFx", &UIController::m_CoinFx)
        .Field("m_MissionFx", &UIController::m_MissionFx)
        .Field("m_MissionTimer", &UIController::m_MissionTimer)
        .Field("m_Boards", &UIController::m_Boards)
        .Field("m_Top", &UIController::m_Top)
        .Handler("OnHint", &UIController::OnHint)
        .Handler("OnExit", &UIController::OnExit)
        .Handler("OnReport", &UIController::OnReport);
    using Json = nlohmann::ordered_json;
    // Reads through singleton at the time of the query, so it can be registered before a
    // controller exists and then gives false; the stage name below gives null.
    Platform::Inspector::RegisterStatic("InGame.UIController.HintMode",
                                        [] { return Json(HintMode()); });
    Platform::Inspector::RegisterStatic("InGame.UIController._stageFileName", [] {
        return singleton ? Json(singleton->_stageFileName) : Json(nullptr);
    });
}

} // namespace InGame
