#pragma once
// Offers hints for coins during play; the opener sets the OK action to the purchase.

#include "app/PopupAlert.h"

namespace Platform {
class Node;
} // namespace Platform

namespace MetaGame {

class PopupBuyItem : public PopupAlert {
public:
    Platform::Text* m_Count = nullptr;
    Platform::Node* m_Image = nullptr;

    void SetHint();
    void OnClose() override;

    void OnEnable() override;
    void OnDisable() override;
    static void Reflect();
};

} // namespace MetaGame
