/*
 * Turns an inbox entry into what its row shows, and a press on the row's button into a claim. The
 * list calls onUpdateItem with an entry's index; Describe works out a View from the message and
 * the current time, and onUpdateItem copies that View into the widgets. OnSelected then relies on
 * _idx and _isExpiredMsg as the last bind left them, so a press acts on the state at that bind and
 * not on the clock at the press. Taking an entry is left to the owning PopupMessageBox.
 */
#include "meta/MessageCell.h"

#include "app/GameAnalytics.h"
#include "app/PopupManager.h"
#include "kestrel/ExtensionMethod.h"
#include "kestrel/TextFormat.h"
#include "meta/PopupHelpers.h"
#include "meta/PopupMessageBox.h"
#include "platform/Button.h"
#include "platform/ClassRegistry.h"
#include "platform/Image.h"
#include "platform/Node.h"
#include "platform/Text.h"
#include "platform/Time.h"
#include "player/LXUser.h"

namespace MetaGame {

using KestrelUtil::ExtensionMethod;
using Server::Data::Message;
using EType = Message::EType;

namespace {
constexpr Platform::Color kCaptionExpired{1.0f, 0.86f, 0.3f, 1};
// Tints the button image of a gift that is still waiting; other entry types keep the image white.
constexpr Platform::Color kButtonOff{0, 0, 0, 0.5f};
// A gift that is not ready is plainly disabled, not just outlined: a grey face and caption.
constexpr Platform::Color kFillOn{1.0f, 0.498f, 0.361f, 1};     // coral #FF7F5C
constexpr Platform::Color kFillWaiting{0.80f, 0.77f, 0.73f, 1}; // #CCC4BA
constexpr Platform::Color kCaptionWaiting{0.96f, 0.95f, 0.93f, 1};

void Show(Platform::Component* part, bool shown) {
    if (part) part->node()->SetActive(shown);
}

// Gift texts mark their reward in red (the record keeps them so, and server texts may too);
// the row draws that mark in the screen's coral, as pure red clashes with the pastel panel.
std::string InPalette(std::string text) {
    static constexpr std::string_view kRed = "<color=red>";
    static constexpr std::string_view kCoral = "<color=#E0603F>";
    // The search resumes at the replaced tag, which is enough to finish, because the coral tag
    // does not contain the red one.
    for (size_t at = text.find(kRed); at != std::string::npos; at = text.find(kRed, at))
        text.replace(at, kRed.size(), kCoral);
    return text;
}
} // namespace

// Reads tm as the moment the entry can be taken and expire_day as the days it lasts from then. The
// result depends on the arguments alone, so the time rules can be checked without a scene.
MessageCell::View MessageCell::Describe(const Message& m, Platform::DateTime now) {
    View v;
    // A negative expire_day means no time limit: no time text, the button on and never expired.
    if (m.expire_day >= 0) {
        // A time-stamp that cannot be read shows no time and can be taken; the expiry pass
        // removes such server messages before the inbox normally opens.
        if (auto tm = Platform::DateTime::Parse(m.tm)) {
            if (*tm <= now) {
                // Counted from tm, not from now: with expire_day 3 and a tm two and a half days
                // ago, 43200 seconds are left and the row shows 12 hours.
                int64_t left = tm->AddDays(m.expire_day).SecondsSince(now);
                if (left >= 86400) {
                    v.timeKey = "MSG_REMAIND_DAYS";
                    // Whole units, rounded down: 90000 seconds left reads as 1 day.
                    v.timeNumber = left / 86400;
                } else if (left >= 3600) {
                    v.timeKey = "MSG_REMAIND_HOURS";
                    v.timeNumber = left / 3600 % 24;
                } else if (left >= 60) {
                    v.timeKey = "MSG_REMAIND_MINS";
                    v.timeNumber = left / 60 % 60;
                } else {
                    // Reached with 59 seconds or less, so an entry already counts as expired in
                    // its last minute.
                    v.timeKey = "MSG_EXPIRED";
                    v.expired = true;
                }
            } else {
                int64_t wait = tm->SecondsSince(now);
                // Off for each wait of a minute or more; the last branch below turns it back on.
                v.buttonOn = false;
                if (wait / 86400 > 0) {
                    v.timeKey = "MSG_GET_DAYS";
                    v.timeNumber = wait / 86400;
                } else if (wait / 3600 % 24 > 0) {
                    // The whole days were ruled out by the branch before, so the remainder loses
                    // nothing: a wait of 7300 seconds gives 2 hours.
                    v.timeKey = "MSG_GET_HOURS";
                    v.timeNumber = wait / 3600 % 24;
                } else if (wait / 60 % 60 > 0) {
                    v.timeKey = "MSG_GET_MINS";
                    v.timeNumber = wait / 60 % 60;
                } else {
                    v.buttonOn = true; // under a minute: it may as well be taken
                }
            }
        }
    }
    // The type decides icons and layout only. Hiding the time text does not undo the rules above:
    // an AD entry past its time is still expired, and one before its time still has its button
    // off.
    switch (m.msgType()) {
    case EType::AD:
        v.coinIcon = 1;
        v.timeShown = false;
        v.buttonAtOrigin = true;
        break;
    case EType::REPORT:
    case EType::REVIEW:
        v.coinIcon = 0;
        v.timeShown = false;
        v.buttonAtOrigin = true;
        break;
    case EType::REWARD_ATTEND:
    case EType::REWARD_CONNECT:
        v.giftIcon = true;
        v.coinIcon = 0; // the gift takes the coin's place
        break;
    default:
        v.coinIcon = m.cash > 0 ? 1 : 0;
        break;
    }
    return v;
}

void MessageCell::onUpdateItem(int index) {
    // Stored before the owner is checked, since OnSelected uses it to find the entry again.
    _idx = index;
    if (!mOwner) return;
    const Message& m = mOwner->GetData(index);
    const View v = Describe(m, Platform::Time::Now());
    _isExpiredMsg = v.expired;
    SetLabel(mMsg, InPalette(m.msg));
    if (mLabelBtn) {
        // An expired entry offers the video here instead of its own accept text.
        mLabelBtn->SetText(v.expired ? ExtensionMethod::Locale("MSG_AD") : m.accept);
        mLabelBtn->color = v.expired    ? kCaptionExpired
                           : v.buttonOn ? Platform::Color::White()
                                        : kCaptionWaiting;
    }
    if (mBtn) mBtn->interactable = v.buttonOn;
    if (mBtnAnimator) {
        // The pulse runs only while the button can be pressed. A refresh of the row does not call
        // Play again on a pulse that is already running.
        if (!v.buttonOn) {
            mBtnAnimator->StopPlayback();
            mBtnAnimator->Rebind();
        } else if (!mBtnAnimator->IsPlaying()) {
            mBtnAnimator->Play("ButtonPulse");
        }
    }
    if (mBtnFill) mBtnFill->color = v.buttonOn ? kFillOn : kFillWaiting;
    if (mBtnImg) {
        const bool gift =
            m.msgType() == EType::REWARD_ATTEND || m.msgType() == EType::REWARD_CONNECT;
        mBtnImg->color = !gift || v.buttonOn ? Platform::Color::White() : kButtonOff;
        if (v.buttonAtOrigin) mBtnImg->node()->anchoredPosition = {0, 0};
    }
    if (mRemaind) {
        mRemaind->SetText(v.timeKey.empty()
                              ? std::string()
                              : KestrelUtil::TextFormat::Format(ExtensionMethod::Locale(v.timeKey),
                                                                {v.timeNumber}));
        Show(mRemaind, v.timeShown);
    }
    // An entry without an id is never matched against confirmedList, so it keeps its button. Tick
    // and button are opposites, and both are set on each bind because the row may have shown
    // another entry before.
    const bool taken = !m.id.empty() && mOwner->confirmedList.count(m.id) > 0;
    Show(mIconAccept, taken);
    Show(mBtn, !taken);
    Show(mIconGift, v.giftIcon);
    Show(mIconCash, v.coinIcon == 1);
}

// Three outcomes: an AD entry without a loaded video only requests one, an unexpired entry is
// taken at once, and an expired one is taken after a rewarded video.
void MessageCell::OnSelected() {
    if (!mOwner) return;
    // A copy, because the video's callback needs the message after the row may have been bound to
    // another entry.
    const Message m = mOwner->GetData(_idx);
    if (m.msgType() == EType::AD && !PopupHelpers::IsRewardedVideoReady()) {
        PopupHelpers::PreloadRewardedVideo();
        return;
    }
    if (!_isExpiredMsg) {
        mOwner->TakeEntry(_idx);
        return;
    }
    // The callback captures the index, the message and the local flag but not the row, so it does
    // not depend on what the row shows by then.
    PopupHelpers::ShowRewardedVideo([idx = _idx, m, local = mOwner->IsLocal(_idx)](bool rewarded) {
        if (!rewarded) return;
        App::GameAnalytics::Analytics_RewardExtra(App::Analytics_UIFunnel::message);
        LXUser::SetRwdAdsCount(LXUser::RwdAdsCount() + 1);
        // Looked up again: the box may have closed, and the row been recycled, meanwhile. The
        // video was watched for this entry, so it is taken either way.
        auto* box = dynamic_cast<PopupMessageBox*>(PopupManager::GetPopup<PopupMessageBox>());
        // The index alone does not identify an entry once the list has changed, so the id and the
        // local flag must both still match.
        if (box && box->node()->activeInHierarchy() && box->GetData(idx).id == m.id &&
            box->IsLocal(idx) == local)
            box->TakeEntry(idx);
        else
            PopupMessageBox::Accept(m, local);
    });
}

// Gives the row the look onUpdateItem gives a taken entry, but records nothing: the next bind goes
// by confirmedList again.
void MessageCell::ShowTaken() {
    Show(mBtn, false);
    Show(mIconAccept, true);
}

// mOwner is not among the registered fields. Until it is set, onUpdateItem only stores the index
// and OnSelected does nothing.
void MessageCell::Reflect() {
    Platform::ClassBuilder<MessageCell>("MessageCell", "MetaGame.MessageCell")
        .Base<Platform::Behaviour>()
        .Field("mMsg", &MessageCell::mMsg)
        .Field("mBtnFill", &MessageCell::mBtnFill)
        .Field("mRemaind", &MessageCell::mRemaind)
        .Field("mLabelBtn", &MessageCell::mLabelBtn)
        .Field("mIconCash", &MessageCell::mIconCash)
        .Field("mIconGift", &MessageCell::mIconGift)
        .Field("mIconAccept", &MessageCell::mIconAccept)
        .Field("mBtn", &MessageCell::mBtn)
        .Field("mBtnAnimator", &MessageCell::mBtnAnimator)
        .Field("mBtnImg", &MessageCell::mBtnImg)
        .Handler("OnSelected", &MessageCell::OnSelected);
}

} // namespace MetaGame
