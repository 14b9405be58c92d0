#include "shell/Findlet.h"

#include "app/BuildSetting.h"
#include "app/LXSoundManager.h"
#include "data/Database.h"
#include "ingame/LevelViewer.h"
#include "ingame/UIController.h"
#include "platform/ClassRegistry.h"
#include "platform/Node.h"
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

void Findlet::StartInitProcess(bool) {
    LXUser::Init();
    StartRoutine(Co_InitProcess());
}

Platform::Routine Findlet::Co_InitProcess() {
    HideLoading();
    // A level asked for on the command line takes the screen instead of the title.
    if (InGame::LevelViewer::OpenPending()) co_return;
    if (m_TitleScreen) m_TitleScreen->SetActive(true);
    co_return;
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
