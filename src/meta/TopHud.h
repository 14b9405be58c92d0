#pragma once
// The strip at the top of the screen with the player's coins (and hints on request). Every
// change of the coin balance counts on it while a "+N" or "-N" label floats away; it also
// carries the mission banner and the hint-gain effect. Reached through static operations.

#include <cstdint>
#include <vector>

#include "platform/Component.h"

namespace Platform {
class Image;
class Node;
class Text;
} // namespace Platform

namespace MetaGame {

class TopHud : public Platform::Behaviour {
public:
    static constexpr int32_t kNothingShown = 2147483647;

    Platform::Node* m_Obj = nullptr;     // the coin strip
    Platform::Node* m_HintObj = nullptr; // the hint strip
    Platform::Text* m_Cash = nullptr;
    Platform::Text* m_Hint = nullptr;
    Platform::Text* m_FxHint = nullptr; // "+N" when hints are gained
    Platform::Text* m_Fx = nullptr;     // the floating coin change; enabled while one animates
    Platform::Text* m_MissionTitle = nullptr;
    Platform::Text* m_MissionDesc = nullptr;
    Platform::Text* m_RewardLabel = nullptr;
    Platform::Image* m_MissionMark = nullptr;
    Platform::Node* m_MissionG = nullptr;        // the mission banner
    std::vector<Platform::Node*> m_ConGetFxObjs; // the flying coins of the scene's art
    Platform::Node* mFxEndPivot = nullptr;
    Platform::Node* m_Complete = nullptr;

    static TopHud* singleton;
    static bool isShow; // the strip is meant to be visible
    bool animating = false;
    int32_t prvCash = kNothingShown;

    // Shows the coin strip; with time > 0 it hides itself again after that many seconds.
    static void Show(float time);
    static void Hide();
    // Redraws the numbers and counts a coin change made while the strip is shown.
    static void Refresh();
    static void ShowHintGetFx(int cnt);
    static void ShowHintHud();
    // The completed-mission banner; min is the mission time in seconds (shown as mm:ss).
    static void ShowMissionFx(int reward, int min, bool isComplete);
    static void HideMissionFx();
    static bool IsMissionFxShown();

    void OnBuyCash(); // the coin strip's button: the coin shop
    void HideHud();

    void Awake() override;
    void OnDestroy() override;
    static void Reflect();

private:
    // The strips sit lower under a notch.
    static bool HasNotch();
    Platform::Routine Co_ChangeFx(int32_t start, int32_t end, bool increase);
    void StartChangeFx(int32_t start, int32_t end, bool increase);

    Platform::RoutineId _pendingHide = 0;
    int _runningFx = 0;   // coin change animations in flight
    int _ledgerWatch = 0; // this strip's place among the ledger's watchers
};

} // namespace MetaGame
