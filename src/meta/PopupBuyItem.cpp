/*
 * Fills the hint offer from the game settings and keeps the top HUD in step with the popup: shown
 * when it is enabled, hidden when it closes. SetHint must be called by whoever opens the popup, as
 * OnEnable does not fill the labels.
 */
#include "meta/PopupBuyItem.h"

#include "data/GameSystems.h"
#include "kestrel/ExtensionMethod.h"
#include "meta/PopupHelpers.h"
#include "meta/TopHud.h"
#include "platform/ClassRegistry.h"
#include "platform/Node.h"
#include "platform/Text.h"
#include "player/LXUser.h"

namespace MetaGame {

using KestrelUtil::ExtensionMethod;
using Server::Static::GameSystems;

void PopupBuyItem::SetHint() {
    PopupHelpers::Show(m_Image, true);
    if (m_Title) m_Title->SetEnabled(true);
    int count = ExtensionMethod::IntValue(GameSystems::Get(GameSystems::ID::BUY_HINT_CNT));
    SetLabel(m_Count, "x" + ExtensionMethod::Grouped(count));
    SetLabel(m_Contents, ExtensionMethod::Locale("POPUP_HINT_BUY"));
    SetLabel(m_Title, ExtensionMethod::Locale("POPUP_BUYITEM_TITLE"));
    // The cost is shown as the setting's own text, without the digit grouping the count gets.
    SetLabel(m_Label_BtnOK, GameSystems::Get(GameSystems::ID::BUY_HINT_COST));
}

void PopupBuyItem::OnEnable() {
    TopHud::Show(0);
}

void PopupBuyItem::OnDisable() {
    LXUser::Save();
}

void PopupBuyItem::OnClose() {
    // A close request while another popup lies on top is ignored, so the HUD stays as well.
    if (!IsOnTop()) return;
    Popup::OnClose();
    TopHud::Hide();
}

void PopupBuyItem::Reflect() {
    Platform::ClassBuilder<PopupBuyItem>("PopupBuyItem", "MetaGame.PopupBuyItem")
        .Base<PopupAlert>()
        .Field("m_Count", &PopupBuyItem::m_Count)
        .Field("m_Image", &PopupBuyItem::m_Image);
}

} // namespace MetaGame
