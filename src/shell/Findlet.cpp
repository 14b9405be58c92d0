#include "shell/Findlet.h"

#include "app/AdManager.h"
#include "app/AdUnits.h"
#include "app/BuildSetting.h"
#include "app/LXSoundManager.h"
#include "app/LocaleFontAssets.h"
#include "app/PopupAlert.h"
#include "app/PopupManager.h"
#include "data/Database.h"
#include "data/ServerData.h"
#include "data/Systems.h"
#include "ingame/LevelViewer.h"
#include "ingame/UIController.h"
#include "kestrel/ExtensionMethod.h"
#include "meta/UIController.h"
#include "platform/Application.h"
#include "platform/ClassRegistry.h"
#include "platform/Engine.h"
#include "platform/Inspector.h"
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
    LXUser::SetSaveFailureNotice([] {
        using KestrelUtil::ExtensionMethod;
        auto* alert = MetaGame::PopupManager::ShowPopup<MetaGame::PopupAlert>();
        if (!alert) return;
        if (alert->m_Title) alert->m_Title->SetText("");
        if (alert->m_Contents) alert->m_Contents->SetText(ExtensionMethod::Locale("SAVE_FAILED"));
        if (alert->m_Label_BtnOK)
            alert->m_Label_BtnOK->SetText(ExtensionMethod::Locale("STAGECLEAR_LEBEL_OK"));
    });
    LXUser::Init();
    _adsStarting = true;
    StartRoutine(Co_InitProcess());
    StartRoutine(Co_InitAds());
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
    if (!InGame::LevelViewer::OpenPending()) MetaGame::UIController::ShowTitle();
    StartRoutine(Co_InitializeBackend());
    co_await Platform::WaitUntil{[this] { return !_adsStarting; }};
    SetLocalNotification();
    Backend_RegistMessage(nullptr);
}

// The first advert load on one frame, the banner on the next. A stage opened while start-up ran
// keeps the whole screen; the title asks for the banner again when it shows.
Platform::Routine Findlet::Co_InitAds() {
    InitAdManager();
    co_await Platform::NextFrame{};
    if (!IsIngamePlaying()) ShowAdBanner();
    co_await Platform::NextFrame{};
    _adsStarting = false;
}

// Sign-in, connect rewards and inbox messages, each step waiting for the one before. Every
// callback only clears the flag; a failed sign-in or fetch goes on to the next step, but an
// unavailable backend stops the routine at its first step.
Platform::Routine Findlet::Co_InitializeBackend() {
    auto waitForAnswer = [this] {
        return Platform::WaitUntil{[this] { return !_backendWaiting; }};
    };
    isProcessInBackend = true;
    _backendWaiting = true;
    Backend_Init([this](bool available) {
        if (available) _backendWaiting = false;
    });
    co_await waitForAnswer();

    LogEventDirect("funnel_init_1_1");
    _backendWaiting = true;
    Backend_LoginAnonymous([this](bool) { _backendWaiting = false; });
    co_await waitForAnswer();

    LogEventDirect("funnel_init_1_2");
    _backendWaiting = true;
    FetchConnectRewardData(
        [this](const Platform::DataSnapshot* snapshot) {
            ServerData::singleton().Parse<Server::Data::ConnectReward>(snapshot);
            _backendWaiting = false;
        },
        [this] { _backendWaiting = false; });
    co_await waitForAnswer();

    LogEventDirect("funnel_init_1_3");
    SetConnectRewardMsg();
    LogEventDirect("funnel_init_1_4");

    _backendWaiting = true;
    FetchMessageData(
        [this](const Platform::DataSnapshot* snapshot) {
            ServerData::singleton().Parse<Server::Data::Message>(snapshot);
            LXUser::SetLastMessageTime(Platform::Time::Now());
            _backendWaiting = false;
        },
        [this] {
            LXUser::SetLastMessageTime(Platform::Time::Now());
            _backendWaiting = false;
        });
    co_await waitForAnswer();

    LogEventDirect("funnel_init_1_5");
    MetaGame::UIController::Refresh();
    isProcessInBackend = false;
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
    MetaGame::UIController::Refresh();
    InGame::UIController::RefreshText();
}

bool Findlet::IsIngamePlaying() {
    return InGame::UIController::IsIngamePlaying();
}

void Findlet::ShowLoading() {
    if (m_Loading) m_Loading->SetActive(true);
    MetaGame::UIController::ShowLoading();
}

void Findlet::HideLoading() {
    if (m_Loading) m_Loading->SetActive(false);
    MetaGame::UIController::HideLoading();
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
    Platform::ClassBuilder<Findlet>("Findlet").Base<App::AppCommon>().Field("m_Loading",
                                                                            &Findlet::m_Loading);
    Platform::Inspector::RegisterStatic("Findlet.isProcessInBackend",
                                        [] { return nlohmann::ordered_json(isProcessInBackend); });
}
