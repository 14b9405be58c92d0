/*
 * Answers each request through one helper, which writes the log line first and then fills a
 * one-button alert; the callers differ only in the log wording and the title's locale key.
 */
#include "app/GamesService.h"

#include <string>

#include "app/PopupAlert.h"
#include "app/PopupManager.h"
#include "kestrel/ExtensionMethod.h"
#include "platform/Log.h"
#include "platform/Text.h"

namespace App {

namespace {
// A tap that can do nothing here still answers: a notice titled by what was asked for.
void TellNotOnDevice(const char* what, const char* titleKey) {
    Platform::Log::Info(std::string("[GamesService] ") + what +
                        ": no games service on this device");
    auto* alert = MetaGame::PopupManager::ShowPopup<MetaGame::PopupAlert>();
    // Without a popup to show, the log line above is the only trace of the tap.
    if (!alert) return;
    using KestrelUtil::ExtensionMethod;
    // Each label is tested on its own, so a missing one does not keep the others from being
    // filled.
    if (alert->m_Title) alert->m_Title->SetText(ExtensionMethod::Locale(titleKey));
    if (alert->m_Contents) alert->m_Contents->SetText(ExtensionMethod::Locale("NOT_ON_DEVICE"));
    if (alert->m_Label_BtnOK)
        alert->m_Label_BtnOK->SetText(ExtensionMethod::Locale("STAGECLEAR_LEBEL_OK"));
}
} // namespace

void GamesService::ShowAchievementsUI() {
    TellNotOnDevice("achievements screen", "ACHIEVEMENT_TITLE");
}

void GamesService::ShowLeaderboardUI() {
    TellNotOnDevice("leaderboard screen", "RANKING_TITLE");
}

void GamesService::SignIn() {
    TellNotOnDevice("sign-in", "OPTION_LOGIN");
}

} // namespace App
