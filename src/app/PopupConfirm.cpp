/*
 * Both buttons take one path: click, then run that side's one-shot action, which alone decides
 * whether the dialog goes away.
 */
#include "app/PopupConfirm.h"

#include "app/SoundManager.h"
#include "platform/ClassRegistry.h"
#include "platform/Text.h"

namespace MetaGame {

void PopupConfirm::OnLeft() {
    // Tested before the click, so that a rejected press makes no sound either.
    if (!IsOnTop()) return;
    App::SoundManager::PlayFX_BTN();
    RunOnce(event_left);
}

void PopupConfirm::OnRight() {
    if (!IsOnTop()) return;
    App::SoundManager::PlayFX_BTN();
    RunOnce(event_right);
}

void PopupConfirm::Reflect() {
    Platform::ClassBuilder<PopupConfirm>("PopupConfirm", "MetaGame.PopupConfirm")
        .Base<Popup>()
        .Field("m_Label_BtnLeft", &PopupConfirm::m_Label_BtnLeft)
        .Field("m_Label_BtnRight", &PopupConfirm::m_Label_BtnRight)
        .Handler("OnLeft", &PopupConfirm::OnLeft)
        .Handler("OnRight", &PopupConfirm::OnRight);
}

} // namespace MetaGame
