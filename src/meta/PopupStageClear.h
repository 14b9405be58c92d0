#pragma once
// The dialog after every cleared stage: pays the clear reward, offers to double it by video,
// to continue with the next stage (free or for coins), to jump to the next day by video once
// the day is done, or to go back to the main screen.

#include <cstdint>
#include <vector>

#include "app/PopupConfirm.h"
#include "platform/Math.h"
#include "player/Ledger.h"

namespace Platform {
class Image;
class Node;
} // namespace Platform

namespace MetaGame {

class PopupStageClear : public PopupConfirm {
public:
    // Where the exit button sits beside the continue button, and alone.
    static constexpr Platform::Vec2 kExitBesideContinue{-187, -540};
    static constexpr Platform::Vec2 kExitAlone{0, -540};

    std::vector<Platform::Image*> m_Titles; // only the last one shows
    Platform::Text* m_PlayCost = nullptr;
    Platform::Node* m_CloseBtn = nullptr;
    Platform::Node* m_PlayFreeBtn = nullptr;
    Platform::Node* m_PlayExtraBtn = nullptr;
    Platform::Node* m_BonusBtn = nullptr;
    Platform::Node* m_ExitBtnT = nullptr;
    Platform::Text* m_Label_Continue = nullptr;
    Platform::Text* m_Reward_1 = nullptr;
    Platform::Text* m_Reward_2 = nullptr;
    Platform::Text* m_Label_R_1 = nullptr;
    Platform::Text* m_Label_R_2 = nullptr;
    Platform::Text* m_Label_R_X2 = nullptr;
    Platform::Text* m_Label_R_T = nullptr;
    Platform::Node* m_BtnAD = nullptr;
    Platform::Text* m_Label_Time = nullptr;
    Platform::Text* m_Label_Bonus = nullptr;
    Platform::Node* m_Panel = nullptr; // stands lower while the top HUD's mission banner shows

    void SetDayStage(int day, int stage);
    // Pays rewardAmount + bonusReward at once and shows both.
    void SetReward(int rewardAmount, int bonusReward);
    // Prices the continue (free on the first two days) and lays out the buttons.
    void SetCost(int cost);
    void SetExitOnlyState(bool isReplay);
    void SetContinueAdState();

    void OnClose() override;
    void OnLeft() override;
    void OnRight() override;
    void OnBonus();
    void OnAd();

    int32_t ContinueCost() const { return _continueCost; }
    int32_t RewardTotal() const { return _rewardTotal; }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    static void Reflect();

private:
    Platform::Routine Co_Timer();
    void SetExitButton(bool shown, Platform::Vec2 at);
    void ShowDayClosingNotice();
    void ShowDoubled();

    float _panelY = 0;         // the panel's place in the scene
    float _noteY = 0;          // the video note's place in the scene
    bool _belowBanner = false; // the panel made room for the mission banner this showing
    int32_t _continueCost = -1;
    bool _isReplay = false;
    int32_t _stage = 0;
    int32_t _day = 0;
    int32_t _rewardTotal = 0;
    Grant _reward;              // paid when shown; its doubling by video is a second grant
    bool _videoPending = false; // one rewarded video at a time from this dialog
    Platform::RoutineId _timer = 0;
};

} // namespace MetaGame
