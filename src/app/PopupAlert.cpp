/*
 * An OK press closes the popup before it runs the action, so an alert opened by that action is not
 * the one HidePopup takes off.
 */
#include "app/PopupAlert.h"

#include "app/PopupManager.h"
#include "platform/ClassRegistry.h"
#include "platform/Text.h"

namespace MetaGame {

void PopupAlert::OnOk() {
    if (!IsOnTop()) return;
    PopupManager::HidePopup();
    RunOnce(event_ok);
}

void PopupAlert::Reflect() {
    Platform::ClassBuilder<PopupAlert>("PopupAlert", "MetaGame.PopupAlert")
        .Base<Popup>()
        .Field("m_Label_BtnOK", &PopupAlert::m_Label_BtnOK)
        .Handler("OnOk", &PopupAlert::OnOk);
}

} // namespace MetaGame
