#include "meta/PopupUnlockStage.h"

#include "app/PopupManager.h"
#include "data/GameSystems.h"
#include "kestrel/ExtensionMethod.h"
#include "meta/TopHud.h"
#include "platform/ClassRegistry.h"
#include "platform/Text.h"
#include "player/LXUser.h"
#include "player/Ledger.h"

namespace MetaGame {

using KestrelUtil::ExtensionMethod;

void PopupUnlockStage::OnEnable() {
    TopHud::Show(0);
    _purchase = "unlock#" + std::to_string(++_openings);
    if (m_Title) m_Title->SetText(ExtensionMethod::Locale("POPUP_UNLOCK_STAGE_TITLE"));
    if (m_Contents) m_Contents->SetText(ExtensionMethod::Locale("POPUP_UNLOCK_STAGE"));
    _cost = ExtensionMethod::IntValue(
        Server::Static::GameSystems::Get(Server::Static::GameSystemsID::UNLOCK_STAGE_COST));
    if (m_Label_BtnOK) m_Label_BtnOK->SetText(ExtensionMethod::Grouped(_cost));
}

int PopupUnlockStage::_openings = 0;

void PopupUnlockStage::SetStage(int day, int stage) {
    _purchase = "unlock:" + std::to_string(day) + "/" + std::to_string(stage) + "#" +
                std::to_string(_openings);
}

void PopupUnlockStage::OnOk() {
    // A second press in the same frame or during the hide animation must not charge again.
    if (!IsOnTop()) return;
    if (LXUser::Cash() < _cost) {
        PopupManager::ShowPopup("PopupCashShop");
        return;
    }
    Ledger::Charge(_purchase, Currency::Coins, _cost);
    // Bought now, or by an earlier press of this offer: the stage opens, paid for once.
    if (!Ledger::IsPaid(_purchase)) return;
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
