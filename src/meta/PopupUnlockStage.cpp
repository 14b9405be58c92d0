/*
 * Reads the price into _cost when the dialog is enabled, takes that amount from the balance on OK
 * and saves the player's record once the dialog is disabled.
 */
#include "meta/PopupUnlockStage.h"

#include "app/PopupManager.h"
#include "data/GameSystems.h"
#include "kestrel/ExtensionMethod.h"
#include "meta/TopHud.h"
#include "platform/ClassRegistry.h"
#include "platform/Text.h"
#include "player/LXUser.h"

namespace MetaGame {

using KestrelUtil::ExtensionMethod;

void PopupUnlockStage::OnEnable() {
    TopHud::Show(0);
    if (m_Title) m_Title->SetText(ExtensionMethod::Locale("POPUP_UNLOCK_STAGE_TITLE"));
    if (m_Contents) m_Contents->SetText(ExtensionMethod::Locale("POPUP_UNLOCK_STAGE"));
    _cost = ExtensionMethod::IntValue(
        Server::Static::GameSystems::Get(Server::Static::GameSystemsID::UNLOCK_STAGE_COST));
    if (m_Label_BtnOK) m_Label_BtnOK->SetText(ExtensionMethod::Grouped(_cost));
}

void PopupUnlockStage::OnOk() {
    // A second press in the same frame or during the hide animation must not charge again.
    if (!IsOnTop()) return;
    // A balance equal to the price is enough: with 100 coins and a price of 100 the purchase goes
    // through and leaves 0.
    if (LXUser::Cash() < _cost) {
        PopupManager::ShowPopup("PopupCashShop");
        return;
    }
    // The coins go first, so whatever the base OK sets off already sees the reduced balance.
    LXUser::SetCash(LXUser::Cash() - _cost);
    PopupAlert::OnOk();
}

void PopupUnlockStage::OnClose() {
    Popup::OnClose();
    TopHud::Hide();
}

void PopupUnlockStage::OnDisable() {
    LXUser::Save();
}

void PopupUnlockStage::Reflect() {
    Platform::ClassBuilder<PopupUnlockStage>("PopupUnlockStage", "MetaGame.PopupUnlockStage")
        .Base<PopupAlert>();
}

} // namespace MetaGame
