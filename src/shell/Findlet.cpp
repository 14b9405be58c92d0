#include "shell/Findlet.h"

#include "app/AdManager.h"
#include "app/AdUnits.h"
#include "app/BuildSetting.h"
#include "app/LXSoundManager.h"
#include "app/PopupAlert.h"
#include "app/PopupManager.h"
#include "data/Database.h"
#include "ingame/LevelViewer.h"
#include "ingame/UIController.h"
#include "platform/Application.h"
#include "platform/ClassRegistry.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Node.h"
#include "platform/Text.h"
#include "player/LXUser.h"

void Findlet::Init() {
    ShowLoading();
    InitSystem();
    instance = this;
    ForceMarketLanguage();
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
    StartRoutine(Co_InitializeBackend());
    // The advert routine: the network first, the banner on the next frame.
    InitAdManager();
    co_await Platform::NextFrame{};
    // A stage opened while start-up ran keeps the whole screen; the title asks for the banner
    // again when it shows.
    if (!IsIngamePlaying()) ShowAdBanner();
    co_await Platform::NextFrame{};
}

// The backend's first step: its dependency check. Only an available backend goes on (and lets
// analytics send); the sign-in and the inbox fetches follow it.
Platform::Routine Findlet::Co_InitializeBackend() {
    isProcessInBackend = true;
    // Shared with the callback, which may come after this routine has been stopped.
    auto waiting = std::make_shared<bool>(true);
    Backend_Init([waiting](bool isSuccess) {
        if (isSuccess) *waiting = false;
    });
    while (*waiting)
        co_await Platform::NextFrame{};
    LogEventDirect("funnel_init_1_1");
}

bool Findlet::isProcessInBackend = false;

namespace {
[[maybe_unused]] const bool kResetRegistered =
    Platform::Engine::RegisterReset([] { Findlet::isProcessInBackend = false; });
} // namespace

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

void Findlet::ShowAdBanner() {
    App::AdManager::RequestBanner(
        App::AdUnits::Get(App::AdUnits::Use::Banner, App::BuildSetting::market()),
        Platform::AdPosition::Top);
}

void Findlet::ShowAd_OnGameClear() {
    Platform::Log::Info("[[__ShowAd_OnGameClear__]]");
    ShowInterstitial(StageClearAdUnit());
}

std::string Findlet::StageClearAdUnit() const {
    return App::AdUnits::Get(App::AdUnits::Use::StageClear, App::BuildSetting::market());
}

void Findlet::RequestRewardAd() {
    App::AdManager::RequestRewardBasedVideo(
        App::AdUnits::Get(App::AdUnits::Use::Reward, App::BuildSetting::market()));
}

// Phones end background apps without warning: whatever changed since the last save point is
// written when the app leaves the foreground. Save writes only a changed record.
void Findlet::SaveRecord() {
    if (LXUser::IsInitialize()) LXUser::Save();
}

void Findlet::OnApplicationFocus(bool hasFocus) {
    AppCommon::OnApplicationFocus(hasFocus);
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
