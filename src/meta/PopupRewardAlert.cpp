/*
 * Shows a coin or hint reward and settles the grant it may hold. An opener shows the popup, calls
 * SetReward for its look and, if the popup is to pay, Hold for the grant; OK and close then both
 * go through PayHeld. A doubling video suspends that payment, and its end either resumes it or
 * calls ShowDoubled, which pays first and then shows the total. The same popup can serve one
 * reward after another, so the grant's key tells whether it still holds the one a caller means.
 */
#include "meta/PopupRewardAlert.h"

#include <string>

#include "app/LXSoundManager.h"
#include "app/PopupManager.h"
#include "kestrel/ExtensionMethod.h"
#include "meta/PopupHelpers.h"
#include "meta/TopHud.h"
#include "platform/ClassRegistry.h"
#include "platform/Image.h"
#include "platform/Node.h"
#include "platform/Text.h"
#include "player/LXUser.h"

namespace MetaGame {

using KestrelUtil::ExtensionMethod;
using PopupHelpers::Show;
using Server::Static::RewardType;

// Sets only the look and pays nothing. The offer block and the OK button exclude each other, so
// with an offer the OK button is hidden.
void PopupRewardAlert::SetReward(RewardType type, int cnt, bool showExtraBonus) {
    SetLabel(m_Contents, "x" + std::to_string(cnt));
    // Cleared first, so that a coin reward does not keep the hint count of an earlier use.
    _hint_reward = 0;
    if (reward_coin) Show(reward_coin->node(), type == RewardType::Coin);
    if (reward_hint) Show(reward_hint->node(), type == RewardType::Hint);
    Show(m_ExtarBonus, showExtraBonus);
    if (showExtraBonus) {
        SetLabel(m_Label_ExtraBonus_T, ExtensionMethod::Locale("EXTRA_BONUS"));
        SetLabel(m_Label_ExtraBonus_B, ExtensionMethod::Locale("EXTRA_BONUS_DOUBLE"));
    }
    Show(m_OkButton, !showExtraBonus);
    if (type == RewardType::Hint) {
        _hint_reward = cnt;
        TopHud::ShowHintHud();
    }
}

// Takes the place of whatever was held, without paying it, and starts unsuspended.
void PopupRewardAlert::Hold(Grant grant, std::function<void()> onPaid) {
    _held = std::move(grant);
    _onPaid = std::move(onPaid);
    _suspended = false;
}

PopupRewardAlert* PopupRewardAlert::Holding(const std::string& key) {
    auto* alert = dynamic_cast<PopupRewardAlert*>(PopupManager::GetPopup<PopupRewardAlert>());
    // The manager may return a popup that is no longer on screen, so being active is checked as
    // well as the key.
    if (!alert || !alert->node()->activeInHierarchy()) return nullptr;
    return alert->_held && alert->_held->key == key ? alert : nullptr;
}

std::function<void()> PopupRewardAlert::PayHeld() {
    if (!_held) return nullptr;
    // Suspended: the video that runs pays, whatever its outcome.
    const bool paid = !_suspended && Ledger::Pay(*_held);
    // The grant and its follow-up are cleared before the caller goes on, so a second OK or close
    // finds nothing to pay. The follow-up is returned only when the ledger made the payment now; a
    // suspended or already paid grant gives null.
    _held.reset();
    _suspended = false;
    auto onPaid = std::move(_onPaid);
    _onPaid = nullptr;
    return paid ? onPaid : nullptr;
}

PopupRewardAlert* PopupRewardAlert::ShowDoubled(const Grant& single) {
    // Both payments come before any look at the popup, so the player gets them even when this
    // returns null. A single grant of 50 coins is paid as 50 and an extra 50, and the popup shows
    // x100. If the single one was paid earlier, only the extra half is added.
    Ledger::Pay(single);
    Ledger::Pay(single.Doubling());
    const bool hints = single.currency == Currency::Hints;
    if (hints) TopHud::ShowHintGetFx(single.DoubledAmount());
    // A popup open with another reward is left as it is.
    auto* open = dynamic_cast<PopupRewardAlert*>(PopupManager::GetPopup<PopupRewardAlert>());
    // Only a visible popup that holds a different key is spared. One that holds this grant, or
    // none, is used for the doubled amount.
    if (open && open->node()->activeInHierarchy() && open->_held && open->_held->key != single.key)
        return nullptr;
    auto* alert = PopupManager::ShowPopup<PopupRewardAlert>();
    if (!alert) return nullptr;
    // Nothing is left to pay on this popup: a single payout held by it is part of the doubling.
    alert->_held.reset();
    alert->_onPaid = nullptr;
    alert->_suspended = false;
    // No offer this time, so the doubled reward cannot be doubled again and the OK button comes
    // back.
    alert->SetReward(hints ? RewardType::Hint : RewardType::Coin, single.DoubledAmount(), false);
    SetLabel(alert->m_Title, ExtensionMethod::Locale("EXTRA_REWARD_TITLE"));
    return alert;
}

void PopupRewardAlert::OnEnable() {
    App::SoundManager::PlayFX(App::LXSoundManager::SFX_get_coin);
    SetLabel(m_Label_BtnOK, ExtensionMethod::Locale("POPUP_REWARD_OK"));
}

void PopupRewardAlert::OnDisable() {
    // The count is above zero for hint rewards only, so coins skip this effect.
    if (_hint_reward > 0) TopHud::ShowHintGetFx(_hint_reward);
    LXUser::Save();
}

// The grant stays held here. The opener's action decides whether it is suspended, paid alone or
// doubled.
void PopupRewardAlert::OnExtraBonus() {
    if (!IsOnTop()) return;
    RunOnce(event_extra_reward);
}

// The grant is paid before the popup hides (its hiding saves the record); what follows the
// payment runs once it has gone, as it may open the next popup.
void PopupRewardAlert::OnOk() {
    if (!IsOnTop()) return;
    auto paid = PayHeld();
    // Dropped before the base call, so that closing as part of OK cannot run the close action too.
    event_close = nullptr;
    PopupAlert::OnOk();
    if (paid) paid();
}

// The mirror of OnOk: the held grant is paid first, and here the OK action is the one dropped. A
// popup covered by another ignores the call and keeps its grant.
void PopupRewardAlert::OnClose() {
    if (!IsOnTop()) return;
    auto paid = PayHeld();
    event_ok = nullptr;
    PopupAlert::OnClose();
    if (paid) paid();
}

void PopupRewardAlert::Reflect() {
    Platform::ClassBuilder<PopupRewardAlert>("PopupRewardAlert", "MetaGame.PopupRewardAlert")
        .Base<PopupAlert>()
        .Field("reward_coin", &PopupRewardAlert::reward_coin)
        .Field("reward_hint", &PopupRewardAlert::reward_hint)
        .Field("m_ExtarBonus", &PopupRewardAlert::m_ExtarBonus)
        .Field("m_OkButton", &PopupRewardAlert::m_OkButton)
        .Field("m_Label_ExtraBonus_T", &PopupRewardAlert::m_Label_ExtraBonus_T)
        .Field("m_Label_ExtraBonus_B", &PopupRewardAlert::m_Label_ExtraBonus_B)
        .Handler("OnExtraBonus", &PopupRewardAlert::OnExtraBonus);
}

} // namespace MetaGame
