#pragma once
// The in-game header above the letter grid: hints owned with the hint button, coins picked up
// in this stage, the found/total counter and its bar, the mission timer, the verdict flash,
// and the quit and report buttons. The puzzle core drives it through the static calls.

#include <functional>
#include <string>
#include <vector>

#include "platform/Component.h"

namespace Platform {
class Animator;
class Image;
class Node;
class Text;
} // namespace Platform

namespace InGame {

class UIController : public Platform::Behaviour {
public:
    // The grid sizes; each selects its board background.
    enum class EBASE_CNT {
        BASE_4X4 = 4,
        BASE_6X6 = 6,
        BASE_8X8 = 8,
        BASE_10X10 = 10,
        BASE_12X12 = 12
    };

    static UIController* singleton;

    Platform::Text* m_DebugText = nullptr;
    Platform::Text* m_HintCount = nullptr;
    Platform::Text* m_GetCoin = nullptr;
    Platform::Text* m_AnswerCnt = nullptr;
    Platform::Node* m_AnswerGauge = nullptr;
    Platform::Node* m_MissionGauge = nullptr;
    Platform::Image* m_HintAdd = nullptr; // invites the player to get hints while they own none
    Platform::Image* m_ResultFail = nullptr;
    Platform::Image* m_ResultSuccess = nullptr;
    Platform::Animator* m_CoinFx = nullptr;    // its position is where flying coins land
    Platform::Animator* m_MissionFx = nullptr; // its position is where found words land
    Platform::Node* m_MissionTimer = nullptr;
    std::vector<Platform::Node*> m_Boards; // backgrounds for 4, 6, 8, 10 and 12 cells a side
    Platform::Node* m_Top = nullptr;

    // Fixed sizes of the bars, in reference units.
    static constexpr float kAnswerGaugeWidth = 120;
    static constexpr float kAnswerGaugeHeight = 6;
    static constexpr float kMissionGaugeMin = 15;
    static constexpr float kMissionGaugeSpan = 300;
    static constexpr float kMissionGaugeHeight = 30;
    static constexpr float kHintGuardSeconds = 2.0f; // real time between two hint presses

    static void SetStage(EBASE_CNT base_row_cnt, const std::string& fn, int today_stage);
    static void RefreshText();
    static void StartTimer(std::function<void()> callback, int missionLimit);
    static void SetAnswerCnt(int cur, int total);
    static void ShowResultFX(bool isSuccess);
    static bool HintMode();
    static void SetHintMode(bool on);
    static Platform::Vec2 GetMissionPos(); // canvas space
    static Platform::Vec2 GetCoinPos();    // canvas space
    static bool IsIngamePlaying();

    void OnHint();
    void OnExit();
    void OnReport();
    void ShowTitle();
    void InputHint();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    static void Reflect();

private:
    static void InstallHeader();
    void SetHintModeOn(bool on);
    void RunMissionTimer(std::function<void()> callback, float seconds);
    void StopMissionTimer();
    void BuyHint();
    void SendReportMail();
    Platform::Routine Co_MissionTimer(std::function<void()> callback);
    Platform::Routine Co_HintSound();
    Platform::Routine Co_ShowResult(bool isSuccess);

    bool _hint = false;
    std::string _stageFileName; // "lv/lv_4x4_1": the stage as hint analytics name it
    int _prvCoin = 0;
    double prvTime = 0; // real time of the last hint press that acted
    int _missionLimit = 0;

    // A quit question pauses the mission: the timer stops while it is open and goes on with
    // the time that was left when the player stays.
    float _missionLeft = 0;
    std::function<void()> _missionCallback;
    Platform::RoutineId _missionRoutine = 0;
    bool _missionRunning = false;
    Platform::RoutineId _hintRoutine = 0;
    Platform::RoutineId _resultRoutine = 0;
};

} // namespace InGame
