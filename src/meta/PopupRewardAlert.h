#pragma once
// Shows a reward of coins or hints: with an OK button, or with an offer to double it by video
// whose action the opener sets.

#include <cstdint>

#include "app/PopupAlert.h"
#include "data/RewardType.h"

namespace Platform {
class Image;
class Node;
} // namespace Platform

namespace MetaGame {

class PopupRewardAlert : public PopupAlert {
public:
    Platform::Image* reward_coin = nullptr;
    Platform::Image* reward_hint = nullptr;
    Platform::Node* m_ExtarBonus = nullptr; // the double-it-by-video block
    Platform::Node* m_OkButton = nullptr;
    Platform::Text* m_Label_ExtraBonus_T = nullptr;
    Platform::Text* m_Label_ExtraBonus_B = nullptr;
    EVENT_BTN event_extra_reward;

    void SetReward(Server::Static::RewardType type, int cnt, bool showExtraBonus);
    void OnExtraBonus();
    // A reward pays once: OK and close may carry the same payout, and whichever runs first
    // drops the other.
    void OnOk() override;
    void OnClose() override;

    int32_t HintReward() const { return _hint_reward; }

    void OnEnable() override;
    void OnDisable() override;
    static void Reflect();

private:
    int32_t _hint_reward = 0;
};

} // namespace MetaGame
