#include "shell/Findlet.h"

#include "app/BuildSetting.h"
#include "app/LXSoundManager.h"
#include "app/LocaleFontAssets.h"
#include "app/PopupAlert.h"
#include "app/PopupManager.h"
#include "data/Database.h"
#include "ingame/LevelViewer.h"
#include "ingame/UIController.h"
#include "kestrel/ExtensionMethod.h"
#include "platform/Application.h"
#include "platform/ClassRegistry.h"
#include "platform/Log.h"
#include "platform/Node.h"
#include "platform/Notifications.h"
#include "platform/Text.h"
#include "platform/Time.h"
#include "player/LXUser.h"

void Findlet::Init() {
    ShowLoading();
    InitSystem();
    instance = this;
    ForceMarketLanguage();
    App::LocaleFontAssets::Refresh();
    App::SoundManager::Init();
    App::LXSoundManager::AssignClipID();
    App::SoundManager::PlayBGM(App::LXSoundManager::BGM_title);
    App::Database::Load([this](bool isSuccess) { StartInitProcess(isSuccess); });
}

void Findlet::ForceMarketLanguage() {
    using App::BuildSetting;
    switch (BuildSetting::market()) {
    case BuildSetting::EMarket::Korea:
        SetLanguage(ELanguage::Ko);
        break;
    case BuildSetting::EMarket::Japan:
        SetLanguage(ELanguage::Ja);
        break;
    default:
        SetLanguage(ELanguage::En);
        break;
    }
}

void Findlet::StartInitProcess(bool isSuccess) {
    if (!isSuccess) {
        StopStartUp();
        return;
    }
    LXUser::Init();
    StartRoutine(Co_InitProcess());
}

// Without its tables the game would show text keys and charge and pay nothing, and could save
// a record built on that. It stops before the record is read and says so. The words cannot
// come from the locale table, which is one of the tables that did not load.
void Findlet::StopStartUp() {
    Platform::Log::Error("[Findlet] The game data did not load: start-up stops");
    HideLoading();
    auto* alert = MetaGame::PopupManager::ShowPopup<MetaGame::PopupAlert>();
    if (!alert) return;
    if (alert->m_Title) alert->m_Title->SetText("FINDLET");
    if (alert->m_Contents)
        alert->m_Contents->SetText("The game data cannot be read.\nPlease reinstall the game.");
    if (alert->m_Label_BtnOK) alert->m_Label_BtnOK->SetText("OK");
    // Nothing can go on: OK and the back key both end the app.
    alert->event_ok = [] { Platform::Application::Quit(); };
    alert->event_close = [] { Platform::Application::Quit(); };
}

Platform::Routine Findlet::Co_InitProcess() {
    HideLoading();
    // A level asked for on the command line takes the screen instead of the title.
    if (InGame::LevelViewer::OpenPending()) co_return;
    if (m_TitleScreen) m_TitleScreen->SetActive(true);
    SetLocalNotification();
    co_return;
}

void Findlet::SetLocalNotification() {
    static constexpr int kDays[] = {1, 2, 3, 4, 5, 6, 7, 10, 17};
    Platform::Notifications::ClearShown();
    CancelAllLocalNotification();
    Platform::DateTime base = Platform::Time::Now().Date().AddHours(12);
    std::string title = KestrelUtil::ExtensionMethod::Locale("TITLE_POST_LABEL");
    std::string body = KestrelUtil::ExtensionMethod::Locale("LOCAL_NOTIFICATION_TITLE");
    for (int i = 0; i < 9; ++i)
        RegistLocalNotification(i + 1, title, body, base.AddDays(kDays[i]));
}

void Findlet::RefreshText() {
    InGame::UIController::RefreshText();
}

void Findlet::HideTitle() {
    if (m_TitleScreen) m_TitleScreen->SetActive(false);
}

bool Findlet::IsIngamePlaying() {
    return InGame::UIController::IsIngamePlaying();
}

void Findlet::ShowLoading() {
    if (m_Loading) m_Loading->SetActive(true);
}

void Findlet::HideLoading() {
    if (m_Loading) m_Loading->SetActive(false);
}

// Phones end background apps without warning: whatever changed since the last save point is
// written when the app leaves the foreground. Save writes only a changed record.
void Findlet::SaveRecord() {
    if (LXUser::IsInitialize()) LXUser::Save();
}

void Findlet::OnApplicationFocus(bool hasFocus) {
    if (!hasFocus) SaveRecord();
}

void Findlet::OnApplicationPause(bool paused) {
    if (paused) SaveRecord();
}

void Findlet::OnApplicationQuit() {
    SaveRecord();
}

void Findlet::Reflect() {
    Platform::ClassBuilder<Findlet>("Findlet")
        .Base<App::AppCommon>()
        .Field("m_Loading", &Findlet::m_Loading)
        .Field("m_TitleScreen", &Findlet::m_TitleScreen);
}
