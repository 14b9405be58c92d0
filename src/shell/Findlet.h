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

    Platform::Node* m_Loading = nullptr;     // the loading overlay
    Platform::Node* m_TitleScreen = nullptr; // shown once start-up has loaded the data

    void Init() override;
    bool IsIngamePlaying() override;
    bool IsSupportLoadingQuit() override { return true; }
    void CloseLoading() override { HideLoading(); }
    void ShowLoading() override;
    void HideLoading() override;
    void RefreshText() override;
    void HideTitle() override;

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
    static void ForceMarketLanguage();
    void StopStartUp();
    static void SaveRecord();
};
