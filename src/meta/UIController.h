#pragma once
// The main (title) screen and the play flow around one stage: the post that tells the state of
// today's play, the stage markers, the status line and the countdown to the next day; starting
// a stage for first play or replay, and what happens when it ends (status, counters, mission
// reward, the stage-clear popup). It also switches between the main screen and the in-game
// canvas and owns the loading overlay.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/DateTime.h"

namespace Platform {
class Animator;
class Image;
class Node;
class Text;
} // namespace Platform

namespace MetaGame {

class Popup;

class UIController : public Platform::Behaviour {
public:
    enum class EPOST_STATUS { NONE = 0, CommingSoon = 1, New = 2, Played = 3, CountDown = 4 };

    // The grid sizes of a day's five stage slots.
    static constexpr int kStageSizes[] = {4, 6, 8, 10, 12};

    static EPOST_STATUS postStatus;
    static UIController* singleton;

    Platform::Node* m_Title = nullptr;
    Platform::Node* m_BTN_SelStg = nullptr;
    Platform::Node* m_IngameCanvas = nullptr;
    Platform::Node* m_Loading = nullptr;
    Platform::Text* m_RemaindTime = nullptr;
    Platform::Text* m_CurStage = nullptr;
    Platform::Text* m_StageSelectLabel = nullptr;
    Platform::Node* m_MsgNew = nullptr;
    Platform::Node* m_Msg = nullptr;
    Platform::Node* m_SoundOn = nullptr;  // shown while sound is muted
    Platform::Node* m_SoundOff = nullptr; // shown while sound plays
    std::vector<Platform::Node*> m_PostOnImgs;
    std::vector<Platform::Node*> m_PostOn2Imgs;
    std::vector<Platform::Node*> m_PostOffImgs;
    Platform::Node* m_ReplayButtons = nullptr;
    std::vector<Platform::Node*> m_ReplayOnbuttons;
    std::vector<Platform::Node*> m_ReplayLabels;
    Platform::Node* m_PostObj = nullptr;
    Platform::Image* m_BonusStgMark = nullptr;
    Platform::Text* m_PostLabel = nullptr;         // the new day's greeting on the post
    Platform::Text* m_PlayedLabel = nullptr;       // the day in progress's line on the post
    Platform::Text* m_WaitLabel = nullptr;         // the caption above the countdown
    Platform::Animator* m_BonusAnimator = nullptr; // the gift button's bounce
    Platform::Node* m_DailyBonusBtn = nullptr;
    Platform::Text* m_DailyBonusLabel = nullptr; // caption, or the wait until the next gift
    Platform::Node* m_GiftOn = nullptr;          // available look; only it takes a tap
    Platform::Node* m_GiftOff = nullptr;         // claimed look
    Platform::Text* m_Coins = nullptr;           // the coin balance, always on the main screen

    // ---- Screens ----
    static void ShowTitle();
    static void ShowIngame();
    static void HideTitle(); // another screen (the level viewer) takes the place of the title
    static void Refresh();
    static void ShowLoading();
    static void HideLoading();
    static bool isLoading();
    static Platform::DateTime nextAvailableTm();

    // ---- Play flow ----
    // First play of stage stg (0-based) of day (0-based); false, with the player back on the
    // main screen and told so, when the stage's level cannot be read.
    static bool PlayIngame(int day, int stg);
    static bool RePlayIngame(int day, int stg);
    static int32_t GetPlayCost();
    static void OnPlayEnd(bool isMissionComplete, int day, int stage);
    static void OnRePlayEnd(bool isMissionComplete, int day, int stage);
    // "8x8_1" for day 1 (1-based), stage 2; size is set from the stage's grid size.
    static std::string GetStageName(int day, int stage, int& size);
    // The stage's level resource in the build's market's folder.
    static std::string LevelPath(const std::string& stageName);

    // ---- Buttons ----
    void OnPlay();
    void OnPlayAds();
    void OnSelectStage();
    void OnSelectLanguage();
    void OnClickOption(); // the settings: music, effects, language, rating and contact
    void OnTutorial();
    void OnAchivement();
    void OnRanking();
    void OnSoundOn();
    void OnSoundOff();
    void OnClickMsg();
    void OnClickDailyBonus();
    void OnClickCoins(); // the balance opens the coin shop

    // ---- The daily bonus ----
    void SetDailyBonusActive(); // the gift button as available

    // ---- The post ----
    virtual void SetPost();
    virtual void SetModePostCommingSoon();
    virtual void SetModePostNew();
    virtual void SetModePostPlayed();
    virtual void SetModePostCountDown();
    virtual void SetReplayButtons();

    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;
    void Update() override;

    static void Reflect();

private:
    static void SetMsgNew();
    static void ShowLevelFault();
    static void ShowStageClear(int rewardAmount, bool isReplay, int day, int stage);
    static void GrantMission(bool isMissionComplete, int day, int stage);
    bool TitleShown() const;
    void ShowPostLooks(bool on, bool on2, bool off);
    void SetStatusLine();
    void RefreshSoundButtons();
    void ApplyTitleHud();
    void RefreshCoins();
    static void ClearBannerUntilClosed(Popup* popup);
    Platform::Routine Co_Timer();
    Platform::Routine Co_LoadMsg(); // fetches the server messages, then opens the inbox
    void ShowMessageBox();
    void StartBonusTimer();
    Platform::Routine Co_BonusTimer(); // the claimed look, counting down to the next gift

    Platform::DateTime nextAvailableTime;
    bool _isLoading = false;
    int32_t _todayReplayStage = 0;
    Platform::RoutineId _timer = 0;
    Platform::RoutineId _bonusTimer = 0;
    bool _videoPending = false; // one rewarded video at a time from the post
    int32_t _shownCoins = -1;   // the balance m_Coins shows; -1 before the first
};

} // namespace MetaGame
