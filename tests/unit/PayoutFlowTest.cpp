// Rewards through the real screens: an inbox gift doubled while its popup is closed, an expired
// gift whose video ends after the inbox closed, local and server ids kept apart, and what a
// restart finds on disk afterwards.
#include <gtest/gtest.h>

#include "MetaFixture.h"
#include "meta/MessageCell.h"
#include "meta/PopupMessageBox.h"
#include "platform/Input.h"
#include "platform/ScrollList.h"
#include "platform/Time.h"
#include "player/Ledger.h"

using MetaGame::MessageCell;
using MetaGame::PopupManager;
using MetaGame::PopupMessageBox;
using Server::Data::Message;

namespace {

class PayoutFlowTest : public MetaFixture {
protected:
    void SetUp() override {
        withVideos = true;
        MetaFixture::SetUp();
        network = dynamic_cast<PayingNetwork*>(Platform::Core::AdNetwork::Current());
        ASSERT_NE(network, nullptr);
        LXUser::SetCash(100);
    }
    // A mission reward of 50 coins in the player's inbox, received ageDays ago.
    static void GiveGift(const std::string& id, int ageDays = 0) {
        Message gift;
        gift.id = id;
        gift.type = int32_t(Message::EType::MISSON);
        gift.cash = 50;
        gift.tm = Platform::Time::Now().AddDays(-ageDays).ToString();
        gift.expire_day = 7;
        gift.msg = "Mission reward";
        LXUser::Messages().Add(gift);
    }
    PopupMessageBox* OpenInbox() {
        auto* box = PopupManager::ShowPopup<PopupMessageBox>();
        Frames(30);
        return box;
    }
    static int IndexOf(const PopupMessageBox& box, const std::string& id, bool local) {
        for (int i = 0; i < box.Count(); ++i)
            if (box.GetData(i).id == id && box.IsLocal(i) == local) return i;
        ADD_FAILURE() << "no entry " << id;
        return -1;
    }
    // Closes whatever is open, as the player would, one popup at a time.
    void CloseAll() {
        while (!Stack().empty()) {
            PopupManager::GetCurrentPopup()->OnClose();
            Frames(30);
        }
    }
    static int32_t StoredCash() {
        LXUser::Unload();
        LXUser::Init();
        return LXUser::Cash();
    }
    PayingNetwork* network = nullptr;
};

TEST_F(PayoutFlowTest, AGiftClosedDuringItsDoublingVideoIsPaidTwiceItsAmountInAll) {
    GiveGift("m_0_0");
    PopupMessageBox* box = OpenInbox();
    box->AcceptMsg(IndexOf(*box, "m_0_0", true));
    Frames(2);
    ASSERT_EQ(Top(), "PopupRewardAlert");
    network->video.holdLoads = true;
    Press("PopupRewardAlert.OnExtraBonus");
    engine->KeyDown(Platform::Key::Back); // the reward popup closes while the video loads
    Frames(2);
    EXPECT_EQ(LXUser::Cash(), 100); // the video decides: single or doubled, never both
    network->video.holdLoads = false;
    network->video.FinishLoad();
    Frames(90);
    EXPECT_EQ(LXUser::Cash(), 200);
    CloseAll();
    EXPECT_EQ(LXUser::Cash(), 200);
    EXPECT_FALSE(LXUser::Messages().ContainsKey("m_0_0"));
    EXPECT_EQ(StoredCash(), 200);
}

TEST_F(PayoutFlowTest, AGiftClosedDuringAVideoThatIsNotWatchedPaysTheSingleGift) {
    GiveGift("m_0_3");
    PopupMessageBox* box = OpenInbox();
    box->AcceptMsg(IndexOf(*box, "m_0_3", true));
    Frames(2);
    network->video.holdLoads = true;
    network->video.pays = false;
    Press("PopupRewardAlert.OnExtraBonus");
    engine->KeyDown(Platform::Key::Back);
    Frames(2);
    network->video.holdLoads = false;
    network->video.FinishLoad();
    Frames(90);
    CloseAll();
    EXPECT_EQ(LXUser::Cash(), 150);
    EXPECT_EQ(StoredCash(), 150);
}

TEST_F(PayoutFlowTest, AnExpiredGiftWhoseVideoEndsAfterTheInboxClosedIsStillTaken) {
    GiveGift("m_0_1", 8);
    PopupMessageBox* box = OpenInbox();
    int idx = IndexOf(*box, "m_0_1", true);
    Platform::Node* row = box->mScrollView->RowForItem(idx);
    ASSERT_NE(row, nullptr);
    network->video.holdLoads = true;
    LoadVideo();
    row->GetComponent<MessageCell>()->OnSelected();
    Frames(1);
    box->OnClose(); // the inbox goes while the video loads
    Frames(30);
    network->video.holdLoads = false;
    network->video.FinishLoad();
    Frames(90);
    EXPECT_EQ(LXUser::RwdAdsCount(), 1);
    ASSERT_EQ(Top(), "PopupRewardAlert");
    CloseAll();
    EXPECT_EQ(LXUser::Cash(), 150);
    EXPECT_FALSE(LXUser::Messages().ContainsKey("m_0_1"));
    EXPECT_EQ(StoredCash(), 150);
}

TEST_F(PayoutFlowTest, AServerMessageWithALocalGiftsIdLeavesTheGiftAlone) {
    GiveGift("7");
    Message server;
    server.id = "7";
    server.type = int32_t(Message::EType::REWARD_CASH);
    server.cash = 5;
    ServerData::singleton().messageList = {server};
    PopupMessageBox* box = OpenInbox();
    box->AcceptMsg(IndexOf(*box, "7", false));
    Frames(5);
    EXPECT_TRUE(LXUser::Messages().ContainsKey("7"));
    box->AcceptMsg(IndexOf(*box, "7", true));
    Frames(2);
    CloseAll();
    EXPECT_EQ(LXUser::Cash(), 150);
    EXPECT_FALSE(LXUser::Messages().ContainsKey("7"));
}

TEST_F(PayoutFlowTest, AGiftIsPaidOnlyWhileItIsInTheInbox) {
    GiveGift("m_0_2");
    const Message gift = *LXUser::Messages().Find("m_0_2");
    PopupMessageBox* box = OpenInbox();
    box->AcceptMsg(IndexOf(*box, "m_0_2", true));
    Frames(2);
    CloseAll();
    EXPECT_EQ(LXUser::Cash(), 150);
    // A late answer for the same gift finds it used up: no popup, nothing paid.
    PopupMessageBox::Accept(gift, true);
    Frames(2);
    EXPECT_TRUE(Stack().empty());
    EXPECT_EQ(LXUser::Cash(), 150);
}

} // namespace
