#pragma once
// Shows a reward of coins or hints: with an OK button, or with an offer to double it by video
// whose action the opener sets. The reward it holds is paid by OK or close, whichever comes
// first, and once only.

#include <cstdint>
#include <functional>
#include <optional>

#include "app/PopupAlert.h"
#include "data/RewardType.h"
#include "player/Ledger.h"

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
    // The grant that OK or close pays; onPaid runs when that payment is made.
    void Hold(Grant grant, std::function<void()> onPaid = {});
    // The open popup holding the grant of this key; null when it has closed.
    static PopupRewardAlert* Holding(const std::string& key);
    // While a doubling video runs the popup pays nothing when it closes (the back key may
    // close it); the video's end then pays the doubled reward, or the single one again.
    void Suspend() { _suspended = true; }
    void Resume() { _suspended = false; }
    // The doubling video was watched: pays what is still owed of the doubled reward (the single
    // grant unless close has paid it, and its extra half) and shows the doubled amount.
    static PopupRewardAlert* ShowDoubled(const Grant& single);
    void OnExtraBonus();
    // OK and close may carry follow-up actions: whichever runs first drops the other.
    void OnOk() override;
    void OnClose() override;

    int32_t HintReward() const { return _hint_reward; }

    void OnEnable() override;
    void OnDisable() override;
    static void Reflect();

private:
    // Pays the held grant; what is to follow that payment, if it was made now.
    std::function<void()> PayHeld();

    int32_t _hint_reward = 0;
    std::optional<Grant> _held;
    bool _suspended = false;
    std::function<void()> _onPaid;
};

} // namespace MetaGame
