#pragma once
// This game's application component: brings the services up in order at start-up, shows the
// title screen once the static tables and the player record are loaded, and saves the record
// whenever the app may be ended (background, focus lost, quit).

#include <string>

#include "app/AppCommon.h"

namespace Platform {
class Node;
}

class Findlet : public App::AppCommon {
public:
    static constexpr int MAX_STAGE = 500;
    Platform::Node* m_Loading = nullptr; // the loading overlay, shown before the main screen exists

    void Init() override;
    bool IsIngamePlaying() override;
    bool IsSupportLoadingQuit() override { return true; }
    void CloseLoading() override { HideLoading(); }
    void ShowLoading() override;
    void HideLoading() override;
    void RefreshText() override;

    // Adverts of the build's market, the banner at the top.
    void ShowAdBanner() override;
    void ShowAd_OnGameClear() override;
    std::string StageClearAdUnit() const override;
    void RequestRewardAd() override;

    // The static data loader's completion: on success the record loads and the title screen
    // shows; on failure start-up stops with an error line and an alert whose OK quits.
    void StartInitProcess(bool isSuccess);

    // Replaces the reminder series: nine reminders from 12:00 today, 1 to 7, 10 and 17 days on.
    static void SetLocalNotification();
    static void Social_IncreasAchievements(const std::string&, int) {}
    static void Social_DoAchievements(const std::string&) {}

    void OnApplicationFocus(bool hasFocus) override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;

    static void Reflect();

private:
    Platform::Routine Co_InitProcess();
    Platform::Routine Co_InitializeBackend();
    Platform::Routine Co_InitAds();
    static void ForceMarketLanguage();
    void StopStartUp();
    static void SaveRecord();

    bool _backendWaiting = false; // cleared by each backend step's callback
    bool _adsStarting = false;    // the advert start-up has not finished yet
};
