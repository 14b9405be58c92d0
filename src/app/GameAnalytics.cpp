/*
 * Turns each report call into an event name, with optional parameters, and hands it to the
 * platform's analytics. Most calls pass through two small helpers that ask AppCommon whether the
 * backend is available at that moment; the coming-soon and currency reports make the same test
 * themselves, and LogEventDirect makes none. An event refused by the test is dropped, not queued
 * for later. The only state kept here is the stored preference behind the coming-soon report.
 */
#include "app/GameAnalytics.h"

#include <algorithm>

#include "app/AppCommon.h"
#include "platform/Analytics.h"
#include "platform/PlayerPrefs.h"

namespace App {

namespace {
using KestrelUtil::EnumNames;
using Platform::Analytics;

constexpr const char* kStageParameter = "stage";
// The spelling is part of what is stored on the device: changing it would lose the mark and send
// the event once more.
constexpr const char* kComingSoonKey = "SEND_COMMINGSOON";

void Send(const std::string& name) {
    if (AppCommon::IsBackendAvailable()) Analytics::LogEvent(name);
}

// The stage travels as a parameter, so the event name stays the same for every stage.
void SendWithStage(const std::string& name, const std::string& fileName) {
    if (AppCommon::IsBackendAvailable()) Analytics::LogEvent(name, {{kStageParameter, fileName}});
}
} // namespace

void GameAnalytics::LogEventDirect(const std::string& name) {
    Analytics::LogEvent(name);
}

void GameAnalytics::Analytics_StageStart(const std::string& fileName) {
    SendWithStage("stage_result_start", fileName);
}

void GameAnalytics::Analytics_StageClear(const std::string& fileName, bool isMissionClear) {
    SendWithStage("stage_result_success", fileName);
    if (!isMissionClear) return;
    // Works on a copy, since the first event needs the name unchanged. Every underscore becomes an
    // e: "1_12" is reported as "1e12".
    std::string missionName = fileName;
    std::replace(missionName.begin(), missionName.end(), '_', 'e');
    SendWithStage("bonus_mission_clear", missionName);
}

void GameAnalytics::Analytics_CoinGetAcquire(Analytics_Acquire path, int /*amount*/) {
    Send("coin_get_acquire_" + EnumNames::ToName(path));
}

void GameAnalytics::Analytics_UiClick(Analytics_UI_PATH path) {
    Send("ui_click_" + EnumNames::ToName(path));
}

void GameAnalytics::Analytics_DailyBonus() {
    Send("daily_bonus");
}

void GameAnalytics::Analytics_RewardExtra(Analytics_UIFunnel path) {
    Send("ex_reward_" + EnumNames::ToName(path));
}

void GameAnalytics::Analytics_GiftTimer(const std::string& id) {
    Send("gift_timer_tier_" + id);
}

void GameAnalytics::Analytics_Report() {
    Send("report_map");
}

void GameAnalytics::Analytics_UseItemHint(const std::string& fileName) {
    SendWithStage("item_hint_use", fileName);
}

void GameAnalytics::Analytics_PurchaseItemHint(const std::string& fileName) {
    SendWithStage("item_hint_purchase", fileName);
}

void GameAnalytics::Analytics_PurchaseStageExtend(const std::string& fileName) {
    SendWithStage("stage_extend_purchase", fileName);
}

void GameAnalytics::Analytics_PurchaseNextStageDay(Analytics_UIFunnel path,
                                                   const std::string& fileName) {
    SendWithStage("stage_next_purchase_day", fileName);
    Send("stage_next_purchase_" + EnumNames::ToName(path));
}

void GameAnalytics::Analytics_ComingSoon() {
    // Tested before the preference is touched, so that a call made without a backend does not use
    // up the single report.
    if (!AppCommon::IsBackendAvailable()) return;
    if (Platform::PlayerPrefs::GetInt(kComingSoonKey, 0) != 0) return;
    Platform::PlayerPrefs::SetInt(kComingSoonKey, 1);
    Platform::PlayerPrefs::Save(); // once per installation, even if the app is ended next
    Analytics::LogEvent("stage_comingsoon_season1");
}

// The amount is passed on as a 64-bit number, not as text.
void GameAnalytics::Analytics_EarnVirtualCurrency(const std::string& name, int64_t amount) {
    if (!AppCommon::IsBackendAvailable()) return;
    Analytics::LogEvent(Analytics::EventEarnVirtualCurrency,
                        {{std::string(Analytics::ParameterVirtualCurrencyName), name},
                         {std::string(Analytics::ParameterValue), amount}});
}

void GameAnalytics::Analytics_SpendVirtualCurrency(const std::string& name, int64_t amount) {
    if (!AppCommon::IsBackendAvailable()) return;
    Analytics::LogEvent(Analytics::EventSpendVirtualCurrency,
                        {{std::string(Analytics::ParameterItemName), name},
                         {std::string(Analytics::ParameterValue), amount}});
}

} // namespace App
