#pragma once
// How to play: the picture of the build's market, with a short text.

#include "app/PopupAlert.h"

namespace Platform {
class Node;
} // namespace Platform

namespace MetaGame {

class PopupTutorial : public PopupAlert {
public:
    Platform::Node* m_KR = nullptr;
    Platform::Node* m_EN = nullptr;
    Platform::Node* m_JP = nullptr;

    void OnEnable() override;
    static void Reflect();
};

} // namespace MetaGame
