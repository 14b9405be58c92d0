#pragma once
// Opens when the coins do not cover the next stage: retry the continue, visit the coin shop,
// or, while the day's countdown runs, skip to the next day by watching a video.

#include <cstdint>

#include "app/PopupConfirm.h"
#include "platform/Math.h"

namespace Platform {
class Node;
} // namespace Platform

namespace MetaGame {

class PopupNoCoin : public PopupConfirm {
public:
    static constexpr Platform::Vec2 kSizeWithVideo{550, 680};
    static constexpr Platform::Vec2 kSizeWithoutVideo{550, 360};

    Platform::Text* m_CashShopNoti = nullptr;
    Platform::Text* m_CashShopLabel = nullptr;
    Platform::Text* m_Timer = nullptr;
    Platform::Text* m_TimerBtnLabel = nullptr;
    Platform::Text* m_ContinueLabel = nullptr;
    Platform::Node* m_Bottom = nullptr; // the video button and countdown
    Platform::Node* m_bg = nullptr;

    void OnLeft() override;
    void OnRight() override;
    void OnShop();
    void OnAd();

    int32_t Cost() const { return _cost; }

    void OnEnable() override;
    static void Reflect();

private:
    Platform::Routine Co_Countdown();

    int32_t _cost = 0;
    bool _videoPending = false;
};

} // namespace MetaGame
