/*
 * Offers the ways on when the coins fall short of the next stage: retry, buy coins, watch a video
 * for the next day, or quit. OnEnable fixes the cost for this showing and starts the countdown
 * routine, which decides how long the video block stays visible. OnRight compares the current
 * coins with that cost and either hands over to the opener's action or turns to the shop. The
 * button actions do nothing unless this popup is on top, with OnAd leaving that matter to the
 * shared helper.
 */
#include "meta/PopupNoCoin.h"

#include "app/AppCommon.h"
#include "app/PopupManager.h"
#include "app/SoundManager.h"
#include "data/GameSystems.h"
#include "kestrel/ExtensionMethod.h"
#include "meta/PlayFlow.h"
#include "meta/PopupCashShop.h"
#include "meta/PopupHelpers.h"
#include "meta/TopHud.h"
#include "platform/ClassRegistry.h"
#include "platform/Node.h"
#include "platform/Text.h"
#include "platform/Time.h"
#include "player/LXUser.h"

namespace MetaGame {

using App::AppCommon;
using App::SoundManager;
using KestrelUtil::ExtensionMethod;
using PopupHelpers::Show;
using Server::Static::GameSystems;

void PopupNoCoin::OnEnable() {
    // Cleared at each opening, so that a video left unanswered in an earlier showing cannot block
    // the button in this one.
    _videoPending = false;
    SetLabel(m_Title, ExtensionMethod::Locale("POPUP_NOCOIN_TITLE"));
    SetLabel(m_Contents, ExtensionMethod::Locale("POPUP_NOCOIN_NEXT"));
    SetLabel(m_CashShopNoti, ExtensionMethod::Locale("POPUP_NOCOIN_BUY"));
    SetLabel(m_CashShopLabel, ExtensionMethod::Locale("POPUP_NOCOIN_SHOP"));
    SetLabel(m_TimerBtnLabel, ExtensionMethod::Locale("POPUP_NOCOIN_ADS"));
    SetLabel(m_Label_BtnLeft, ExtensionMethod::Locale("RESULT_QUIT"));
    SetLabel(m_ContinueLabel, ExtensionMethod::Locale("POPUP_NOCOIN_BONUS"));
    // Kept for the whole showing, so the price on the button is the one OnRight checks.
    _cost = ExtensionMethod::IntValue(GameSystems::Get(GameSystems::ID::UNLOCK_STAGE_COST));
    SetLabel(m_Label_BtnRight, ExtensionMethod::Grouped(_cost));
    StartRoutine(Co_Countdown());
}

// Keeps the video block up until the next opening has passed, then hides it and shrinks the
// background to match. If MAX_STAGE were 30, a last played day of 28 would still count down, while
// 29 would skip the loop and hide the block at once.
Platform::Routine PopupNoCoin::Co_Countdown() {
    // On the map's last day there is no next day for a video to open.
    const bool nextDayExists = LXUser::LastPlayDay() + 1 < UserData::MAX_STAGE;
    Show(m_Bottom, true);
    if (m_bg) m_bg->sizeDelta = kSizeWithVideo;
    while (nextDayExists) {
        // Worked out from the clock at each pass rather than counted down, so a late tick does not
        // add up to an error. Zero seconds is still shown; only a negative value ends the loop.
        int64_t remaining = PlayFlow::NextOpening().SecondsSince(Platform::Time::Now());
        if (remaining < 0) break;
        SetLabel(m_Timer, PopupHelpers::Countdown(
                              ExtensionMethod::Locale("POPUP_NOCOIN_TIME_LABEL"), remaining));
        co_await Platform::WaitSeconds{1};
    }
    Show(m_Bottom, false);
    if (m_bg) m_bg->sizeDelta = kSizeWithoutVideo;
}

void PopupNoCoin::OnRight() {
    if (!IsOnTop()) return;
    // Coins equal to the cost are enough: at a cost of 100, a balance of 100 goes to the opener
    // and 99 goes to the shop. The balance is read at each press, so coins bought meanwhile count.
    if (LXUser::Cash() >= _cost) {
        // The opener's action decides whether this popup goes.
        PopupConfirm::OnRight();
        return;
    }
    SoundManager::PlayFX_BTN();
    OnShop();
}

void PopupNoCoin::OnLeft() {
    if (!IsOnTop()) return;
    PopupConfirm::OnLeft();
    Popup::OnClose();
}

void PopupNoCoin::OnShop() {
    if (!IsOnTop()) return;
    SoundManager::PlayFX_BTN();
    if (auto* shop = PopupManager::ShowPopup<PopupCashShop>())
        shop->event_close = [] { PopupHelpers::DelayOnApp([] { TopHud::Show(0); }, 0.5f); };
}

void PopupNoCoin::OnAd() {
    // This popup and the stage-clear popup under it close; the day that opens is today's, whose
    // count has just started again.
    PopupHelpers::OpenNextDayByVideo(*this, _videoPending, 2, [] { return LXUser::LastPlayDay(); });
}

void PopupNoCoin::Reflect() {
    Platform::ClassBuilder<PopupNoCoin>("PopupNoCoin", "MetaGame.PopupNoCoin")
        .Base<PopupConfirm>()
        .Field("m_CashShopNoti", &PopupNoCoin::m_CashShopNoti)
        .Field("m_CashShopLabel", &PopupNoCoin::m_CashShopLabel)
        .Field("m_Timer", &PopupNoCoin::m_Timer)
        .Field("m_TimerBtnLabel", &PopupNoCoin::m_TimerBtnLabel)
        .Field("m_ContinueLabel", &PopupNoCoin::m_ContinueLabel)
        .Field("m_Bottom", &PopupNoCoin::m_Bottom)
        .Field("m_bg", &PopupNoCoin::m_bg)
        .Handler("OnShop", &PopupNoCoin::OnShop)
        .Handler("OnAd", &PopupNoCoin::OnAd);
}

} // namespace MetaGame
