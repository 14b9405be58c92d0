/*
 * Runs the shop's free coin offer, from showing it to paying it out. RefreshUI shows the offer or
 * the note in its place, according to IsOfferOpen. OnAds plays the video, and its callback stores
 * the watch time, pays through the Ledger and refreshes the panel. The stored time is what closes
 * the offer, so it has to be set before that refresh.
 */
#include "meta/PopupCashShop.h"

#include <array>
#include <string_view>

#include "app/AppCommon.h"
#include "app/PopupManager.h"
#include "data/GameSystems.h"
#include "data/RewardType.h"
#include "kestrel/ExtensionMethod.h"
#include "meta/PopupHelpers.h"
#include "meta/PopupRewardAlert.h"
#include "meta/TopHud.h"
#include "platform/ClassRegistry.h"
#include "platform/Node.h"
#include "platform/Text.h"
#include "platform/Time.h"
#include "player/LXUser.h"
#include "player/Ledger.h"

namespace MetaGame {

using App::AppCommon;
using KestrelUtil::ExtensionMethod;
using Server::Static::GameSystems;

namespace {
bool WatchedToday() {
    return LXUser::LastShopAdsTime().Day() == Platform::Time::Now().Day();
}
} // namespace

void PopupCashShop::OnEnable() {
    // Drops a wait left over from an earlier showing, which would otherwise block OnAds.
    _videoPending = false;
    PopupHelpers::PreloadRewardedVideo();
    SetLabel(m_Title, ExtensionMethod::Locale("PHURCHASE_CASH_TITLE"));
    TopHud::Show(0);
    RefreshUI();
}

void PopupCashShop::OnDisable() {
    LXUser::Save();
}

bool PopupCashShop::IsOfferOpen() {
    return PopupHelpers::IsRewardedVideoReady() && !WatchedToday();
}

void PopupCashShop::RefreshUI() {
    bool open = IsOfferOpen();
    PopupHelpers::Show(m_Item_0, open);
    if (m_Bg) m_Bg->sizeDelta = open ? kSizeWithOffer : kSizeWithoutOffer;
    // Where the offer would be, a word on when it comes back.
    SetLabel(m_Contents, open ? "" : ExtensionMethod::Locale("SHOP_AD_LATER"));
    // The captions below belong to the offer, so they are left alone while it is hidden.
    if (!open) return;
    SetLabel(m_Cash_0, ExtensionMethod::Locale("SHOP_SHOW_AD"));
    SetLabel(m_AdLabel, "x" + GameSystems::Get(GameSystems::ID::SHOP_AD_GET_COIN_0));
}

void PopupCashShop::OnAds() {
    // One press starts one video: further presses are ignored until the answer arrives, as are
    // presses while the offer is hidden.
    if (!IsOnTop() || _videoPending || !m_Item_0 || !m_Item_0->activeSelf()) return;
    _videoPending = true;
    PopupHelpers::ShowRewardedVideo([this](bool rewarded) {
        // Cleared before the early return, so that a video broken off can be tried again.
        _videoPending = false;
        // One paid video per day, however the answers arrive.
        if (!rewarded || WatchedToday()) return;
        // Set before the payment, because the ledger key below is built from this stored time.
        // From here on WatchedToday is true, and a second answer on the same day pays nothing.
        LXUser::SetLastShopAdsTime(Platform::Time::Now());
        LXUser::SetRwdAdsCount(LXUser::RwdAdsCount() + 1);
        int amount =
            ExtensionMethod::IntValue(GameSystems::Get(GameSystems::ID::SHOP_AD_GET_COIN_0));
        AppCommon::Analytics_CoinGetAcquire(App::Analytics_Acquire::ads_shop, amount);
        // The popup only announces the reward; the payment below is made even when the scene has
        // no such popup.
        if (auto* alert = PopupManager::ShowPopup<PopupRewardAlert>()) {
            alert->SetReward(Server::Static::RewardType::Coin, amount, false);
            SetLabel(alert->m_Title, ExtensionMethod::Locale("REWARD_TITLE"));
        }
        Ledger::Pay({"shop:" + LXUser::LastShopAdsTime().ToString(), Currency::Coins, amount});
        RefreshUI();
    });
}

void PopupCashShop::OnClose() {
    if (!IsOnTop()) return;
    Popup::OnClose();
    // These show the coin strip themselves and stay open over the shop's opener.
    constexpr std::array<std::string_view, 3> kKeepHud = {"PopupMessageBox", "PopupBuyItem",
                                                          "PopupRewardAlert"};
    // Read after the base class has handled the close. The last name decides: with "PopupBuyItem"
    // there the HUD stays, while another name or an empty stack hides it.
    std::vector<std::string> stack = PopupManager::PopupStack();
    bool keep = false;
    if (!stack.empty())
        for (std::string_view name : kKeepHud)
            keep = keep || stack.back() == name;
    if (!keep) TopHud::Hide();
}

void PopupCashShop::Reflect() {
    Platform::ClassBuilder<PopupCashShop>("PopupCashShop", "MetaGame.PopupCashShop")
        .Base<PopupConfirm>()
        .Field("m_Bg", &PopupCashShop::m_Bg)
        .Field("m_AdLabel", &PopupCashShop::m_AdLabel)
        .Field("m_Cash_0", &PopupCashShop::m_Cash_0)
        .Field("m_Item_0", &PopupCashShop::m_Item_0)
        .Handler("OnAds", &PopupCashShop::OnAds);
}

} // namespace MetaGame
