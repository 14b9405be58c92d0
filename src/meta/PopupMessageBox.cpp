/*
 * Builds the inbox list at each opening and settles the entries the player takes. OnEnable joins
 * the advert offer, the local gifts and the server messages into msgList, and the scroll list asks
 * BindRow to fill its rows from there by index. A take runs from TakeEntry through AcceptMsg to
 * Accept, which picks the path by the message type. Accept and the payers below it are static and
 * work on copies, because a video or an acceptance can answer after the inbox has closed. Payments
 * carry a key, and a gift's key also ties the reward popup to its grant while a doubling video
 * runs.
 */
#include "meta/PopupMessageBox.h"

#include "app/AppCommon.h"
#include "app/GameAnalytics.h"
#include "app/PopupManager.h"
#include "data/RewardType.h"
#include "data/ServerData.h"
#include "data/Systems.h"
#include "kestrel/ExtensionMethod.h"
#include "kestrel/TextFormat.h"
#include "meta/MessageCell.h"
#include "meta/PopupHelpers.h"
#include "meta/PopupRewardAlert.h"
#include "meta/TopHud.h"
#include "platform/ClassRegistry.h"
#include "platform/Device.h"
#include "platform/Log.h"
#include "platform/Node.h"
#include "platform/ScrollList.h"
#include "platform/Text.h"
#include "platform/Time.h"
#include "player/LXUser.h"
#include "player/Ledger.h"

namespace MetaGame {

using App::AppCommon;
using App::GameAnalytics;
using KestrelUtil::ExtensionMethod;
using Server::Data::Message;
using Server::Static::RewardType;
using EType = Message::EType;

namespace {
// Read from the settings at each call, so the amount in the advert row and the amount paid after
// the video come from the same place.
int AdvertCoins() {
    return ExtensionMethod::IntValue(Statics::Systems::Get(Statics::SystemsID::AD_REWARD));
}

// Null when the popup could not be shown. PayGift depends on that result, as it must then pay
// without a dialog.
PopupRewardAlert* ShowReward(RewardType type, int count, bool offerDouble, const char* title) {
    auto* alert = PopupManager::ShowPopup<PopupRewardAlert>();
    if (!alert) return nullptr;
    alert->SetReward(type, count, offerDouble);
    SetLabel(alert->m_Title, ExtensionMethod::Locale(title));
    return alert;
}
} // namespace

// The shared empty message lets an index outside the list still return a valid reference. With
// three entries, 0 to 2 give entries, while -1 and 3 give the empty one. A reference into msgList
// lasts only until the list is next rebuilt.
const Message& PopupMessageBox::GetData(int idx) const {
    static const Message none;
    return idx >= 0 && idx < Count() ? msgList[size_t(idx)] : none;
}

void PopupMessageBox::Awake() {
    if (mScrollView)
        mScrollView->onUpdateRow = [this](Platform::Node* row, int index) { BindRow(row, index); };
}

// Rows are recycled, so the owner is set at every binding, and before the update, so that the cell
// never refreshes without it.
void PopupMessageBox::BindRow(Platform::Node* row, int index) {
    auto* cell = row->GetComponent<MessageCell>();
    if (!cell) return;
    cell->mOwner = this;
    cell->onUpdateItem(index);
}

void PopupMessageBox::OnEnable() {
    SetLabel(m_Title, ExtensionMethod::Locale("POPUP_MESSAGE_TITLE"));
    SetLabel(m_CloseLabel, ExtensionMethod::Locale("COMMON_CLOSE"));
    confirmedList.clear();
    std::string uid = AppCommon::DEVICE_UID();
    SetLabel(m_Contents, uid.empty() ? "" : "User Id " + uid);

    // The order of the three groups matters: IsLocal tells a gift from a server message by its
    // position alone.
    msgList.clear();
    if (PopupHelpers::IsRewardedVideoReady()) {
        Message ad;
        ad.type = int32_t(EType::AD);
        ad.tm = Platform::Time::Now().ToString();
        ad.cash = AdvertCoins();
        ad.msg = KestrelUtil::TextFormat::Format(ExtensionMethod::Locale("MSG_AD_MSG"), {ad.cash});
        ad.expire_day = -1;
        ad.accept = ExtensionMethod::Locale("SHOP_SHOW_AD");
        msgList.push_back(std::move(ad));
    } else {
        // With no video ready there is no offer in this showing; the load asked for here can serve
        // a later opening.
        PopupHelpers::PreloadRewardedVideo();
    }
    // The local gifts fill the half-open range from _localBegin to _localEnd. With an advert and
    // two gifts the range is 1 to 3, so entries 1 and 2 are local; without the advert it is 0 to
    // 2.
    _localBegin = Count();
    for (const Message& m : LXUser::Messages())
        msgList.push_back(m);
    _localEnd = Count();
    for (const Message& m : ServerData::singleton().messageList)
        msgList.push_back(m);

    if (m_Empty) {
        SetLabel(m_Empty, ExtensionMethod::Locale("MSG_EMPTY"));
        m_Empty->node()->SetActive(msgList.empty());
    }

    TopHud::Show(0);
    // The count is set before the offset and the refresh, so both work on the new list. The
    // explicit refresh is left out at the first opening, when initFlag is still false.
    if (mScrollView) {
        mScrollView->SetItemCount(Count());
        mScrollView->SetScrollOffset(0);
        if (initFlag) mScrollView->Refresh();
    }
    Platform::Log::Info(std::string("initFlag : ") + (initFlag ? "True" : "False"));
    initFlag = true;
}

// Writes the record once for all that was taken during the opening, and hides the strip OnEnable
// showed.
void PopupMessageBox::OnDisable() {
    LXUser::Save();
    TopHud::Hide();
}

// A missing row or cell only skips the tick; the entry is accepted all the same.
void PopupMessageBox::TakeEntry(int idx) {
    if (mScrollView)
        if (Platform::Node* row = mScrollView->RowForItem(idx))
            if (auto* cell = row->GetComponent<MessageCell>()) cell->ShowTaken();
    AcceptMsg(idx);
}

void PopupMessageBox::AcceptMsg(int idx) {
    if (idx < 0 || idx >= Count()) return;
    // A copy, so that the entry stays whole even if msgList changes while it is being accepted.
    // The advert offer is built without an id and so never enters confirmedList.
    const Message message = msgList[size_t(idx)];
    if (!message.id.empty()) confirmedList.insert(message.id);
    Accept(message, IsLocal(idx));
}

void PopupMessageBox::Accept(const Message& message, bool local) {
    // A local gift is used up when taken, and one that is gone already pays nothing.
    if (local && !LXUser::Messages().Remove(message.id)) return;
    switch (message.msgType()) {
    case EType::REWARD_CASH:
    case EType::URL:
        // The callback keeps its own copy of the message and no popup pointer, as the answer may
        // come after the inbox is gone. An entry without coins is still accepted but shows no
        // reward.
        if (auto* app = AppCommon::instance)
            app->AcceptMessageData(message.id, [message](bool success) {
                // The coins themselves are paid by the acceptance, after the delete.
                if (!success || message.cash <= 0) return;
                GameAnalytics::Analytics_RewardExtra(App::Analytics_UIFunnel::message);
                ShowReward(RewardType::Coin, message.cash, false, "REWARD_TITLE");
                AppCommon::Analytics_CoinGetAcquire(App::Analytics_Acquire::msg, message.cash);
            });
        break;
    case EType::AD:
        WatchAdvertForCoins();
        break;
    case EType::REPORT:
    case EType::REVIEW:
        Platform::Device::OpenURL(message.url);
        break;
    case EType::REWARD_ATTEND:
    case EType::REWARD_CONNECT:
    case EType::MISSON:
        PayGift(message, local);
        break;
    default:
        break;
    }
}

void PopupMessageBox::WatchAdvertForCoins() {
    PopupHelpers::ShowRewardedVideo([](bool rewarded) {
        if (!rewarded) return;
        GameAnalytics::Analytics_RewardExtra(App::Analytics_UIFunnel::message);
        // The count goes up before the key is built from it, which keeps each key new: a count of
        // 4 becomes 5 and the payment is named "video:5".
        LXUser::SetRwdAdsCount(LXUser::RwdAdsCount() + 1);
        int coins = AdvertCoins();
        ShowReward(RewardType::Coin, coins, false, "EXTRA_REWARD_TITLE");
        // Each watched video is its own reward: the lifetime count names it.
        if (Ledger::Pay({"video:" + std::to_string(LXUser::RwdAdsCount()), Currency::Coins, coins}))
            AppCommon::Analytics_CoinGetAcquire(App::Analytics_Acquire::ads, coins);
    });
}

// Pays one coin or hint gift through the reward popup, with an offer to double it. An entry with
// neither is reported and ends there. A cash of 50 with 2 hints pays 50 coins; a cash of 0 with 3
// hints pays 3 hints.
void PopupMessageBox::PayGift(const Message& message, bool local) {
    const int coins = message.cash;
    const int hints = message.hint;
    GameAnalytics::Analytics_GiftTimer(message.id);
    if (coins <= 0 && hints <= 0) return;
    GameAnalytics::Analytics_RewardExtra(App::Analytics_UIFunnel::message);
    // Coins win when an entry carries both.
    const bool inCoins = coins > 0;
    // The gift has left the inbox, so its payment is written at once.
    const Grant single{(local ? "gift:" : "server:") + message.id,
                       inCoins ? Currency::Coins : Currency::Hints, inCoins ? coins : hints, true};
    auto* alert = ShowReward(inCoins ? RewardType::Coin : RewardType::Hint, single.amount, true,
                             "REWARD_TITLE");
    // What follows a payment that was really made. It is passed by value to each path that may pay
    // the single amount.
    auto paid = [single, inCoins] {
        if (inCoins)
            AppCommon::Analytics_CoinGetAcquire(App::Analytics_Acquire::msg, single.amount);
        else
            TopHud::ShowHintGetFx(single.amount);
    };
    if (!alert) {
        // No dialog to show it in: the gift is still the player's.
        if (Ledger::Pay(single)) paid();
        return;
    }
    // From here the popup owes the grant, and its OK or close pays it.
    alert->Hold(single, paid);
    alert->event_extra_reward = [single, inCoins, paid] {
        GameAnalytics::Analytics_UiClick(App::Analytics_UI_PATH::attend_bonus_extra);
        // The popup is found by key each time rather than by the alert pointer, since it may have
        // closed or taken another reward. Suspending comes before the video starts, so that
        // closing meanwhile does not pay the single amount early.
        if (auto* holding = PopupRewardAlert::Holding(single.key)) holding->Suspend();
        PopupHelpers::ShowRewardedVideo([single, inCoins, paid](bool rewarded) {
            if (!rewarded) {
                // Offer declined: the single payout stays on OK and close, or is made now
                // when the popup closed during the video.
                if (auto* holding = PopupRewardAlert::Holding(single.key))
                    holding->Resume();
                else if (Ledger::Pay(single))
                    paid();
                return;
            }
            LXUser::SetRwdAdsCount(LXUser::RwdAdsCount() + 1);
            // ShowDoubled drops the held follow-up along with the grant, so the single coin amount
            // is reported here instead.
            if (inCoins)
                AppCommon::Analytics_CoinGetAcquire(App::Analytics_Acquire::msg, single.amount);
            PopupRewardAlert::ShowDoubled(single);
            GameAnalytics::Analytics_RewardExtra(App::Analytics_UIFunnel::message);
        });
    };
}

// m_Title and m_Contents are inherited, so they are not listed here.
void PopupMessageBox::Reflect() {
    Platform::ClassBuilder<PopupMessageBox>("PopupMessageBox", "MetaGame.PopupMessageBox")
        .Base<Popup>()
        .Field("mScrollView", &PopupMessageBox::mScrollView)
        .Field("m_CloseLabel", &PopupMessageBox::m_CloseLabel)
        .Field("m_Empty", &PopupMessageBox::m_Empty);
}

} // namespace MetaGame
