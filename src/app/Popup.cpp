/*
 * Closes a popup through PopupManager and handles its immediate or delayed hiding. OnClose acts
 * only for the top popup, and at most one delayed hide is pending, with 0 in _pendingHide meaning
 * none.
 */
#include "app/Popup.h"

#include "app/PopupManager.h"
#include "platform/Animator.h"
#include "platform/ClassRegistry.h"
#include "platform/Node.h"
#include "platform/Text.h"

namespace MetaGame {

// The slot is emptied before the call, so an action that triggers itself again finds nothing to
// run, and one it assigns meanwhile survives.
void Popup::RunOnce(EVENT_BTN& action) {
    EVENT_BTN run = std::move(action);
    action = nullptr;
    if (run) run();
}

bool Popup::IsOnTop() const {
    return PopupManager::GetCurrentPopup() == this;
}

void Popup::OnClose() {
    if (!IsOnTop()) return;
    PopupManager::HidePopup();
    RunOnce(event_close);
}

void Popup::HideSelf() {
    _pendingHide = 0;
    node()->SetActive(false);
}

void Popup::HideSelfAfter(float seconds) {
    // A new delay replaces the old one instead of adding a second hide.
    CancelHideSelf();
    _pendingHide = DelayCall([this] { HideSelf(); }, seconds);
}

void Popup::CancelHideSelf() {
    if (_pendingHide) StopRoutine(_pendingHide);
    _pendingHide = 0;
}

void Popup::Reflect() {
    Platform::ClassBuilder<Popup>("Popup", "MetaGame.Popup")
        .Base<Platform::Behaviour>()
        .Field("m_Animator", &Popup::m_Animator)
        .Field("m_Title", &Popup::m_Title)
        .Field("m_Contents", &Popup::m_Contents)
        .Handler("OnClose", &Popup::OnClose);
}

} // namespace MetaGame
