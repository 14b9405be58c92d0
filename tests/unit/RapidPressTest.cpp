// Fast fingers: every button of the play loop's dialogs that pays or charges, pressed twice in
// one frame, pays or charges once.
#include <gtest/gtest.h>

#include "MetaFixture.h"
#include "app/PopupManager.h"
#include "data/RewardType.h"
#include "meta/PopupBuyItem.h"
#include "meta/PopupCashShop.h"
#include "meta/PopupNoCoin.h"
#include "meta/PopupRewardAlert.h"
#include "meta/PopupStageClear.h"
#include "meta/UIController.h"

using MetaGame::PopupBuyItem;
using MetaGame::PopupCashShop;
using MetaGame::PopupManager;
using MetaGame::PopupRewardAlert;
using MetaGame::PopupStageClear;
using Server::Static::RewardType;

namespace {

class RapidPressTest : public MetaFixture {
protected:
    void SetUp() override {
        withVideos = true;
        MetaFixture::SetUp();
    }
    PopupStageClear* OpenStageClear(int day, int stage, int cost) {
        auto* p = PopupManager::ShowPopup<PopupStageClear>();
        p->SetDayStage(day, stage);
        p->SetReward(10, 0);
        p->SetCost(cost);
        Frames(1);
        while (Top() != "PopupStageClear") { // the day's notice
            PopupManager::HidePopup();
            Seconds(0.4);
        }
        return p;
    }
    // Lets a rewarded video load and play to its end, granting its reward.
    void WatchVideo() { Seconds(2); }
};

TEST_F(RapidPressTest, ContinueChargesOnce) {
    LXUser::SetCash(100);
    OpenStageClear(3, 3, 30);
    Press("PopupStageClear.OnRight", 2);
    Seconds(1); // the charge follows the next stage starting
    EXPECT_EQ(LXUser::Cash(), 80);
    EXPECT_TRUE(Stack().empty());
}

TEST_F(RapidPressTest, NoCoinContinueRetriesOnce) {
    LXUser::SetCash(0);
    OpenStageClear(3, 3, 30);
    Press("PopupStageClear.OnRight");
    ASSERT_EQ(Top(), "PopupNoCoin");
    LXUser::SetCash(100);
    Frames(1);
    Press("PopupNoCoin.OnRight", 2);
    Seconds(1); // the charge follows the next stage starting
    EXPECT_EQ(LXUser::Cash(), 70);
    EXPECT_TRUE(Stack().empty());
}

TEST_F(RapidPressTest, DoublingPaysOnce) {
    LXUser::SetCash(0);
    OpenStageClear(3, 0, 0);
    ASSERT_EQ(LXUser::Cash(), 10);
    Press("PopupStageClear.OnBonus", 2);
    WatchVideo();
    EXPECT_EQ(LXUser::Cash(), 20);
    EXPECT_EQ(LXUser::RwdAdsCount(), 1);
    ASSERT_EQ(Top(), "PopupRewardAlert");
    Press("PopupRewardAlert.OnOk", 2);
    EXPECT_EQ(Top(), "PopupStageClear"); // the second press closed nothing more
    EXPECT_EQ(LXUser::Cash(), 20);
}

TEST_F(RapidPressTest, NextDayByVideoAdvancesOnce) {
    OpenStageClear(3, 4, 2147483647);
    LXUser::SetTodayPlayCount(0);
    int played = LXUser::TodayPlayCount();
    Press("PopupStageClear.OnAd", 2);
    WatchVideo();
    EXPECT_EQ(LXUser::TodayPlayCount(), played);
    EXPECT_TRUE(Stack().empty());
    Seconds(0.6); // the next day's first stage opens after the dialog has gone
    EXPECT_TRUE(MetaGame::UIController::singleton->m_IngameCanvas->activeInHierarchy());
    EXPECT_EQ(LXUser::TodayPlayCount(), played);
}

TEST_F(RapidPressTest, NoCoinNextDayByVideoClosesBothPopupsOnce) {
    LXUser::SetCash(0);
    OpenStageClear(3, 3, 30);
    Press("PopupStageClear.OnRight");
    ASSERT_EQ(Top(), "PopupNoCoin");
    Press("PopupNoCoin.OnAd", 2);
    WatchVideo();
    EXPECT_EQ(LXUser::TodayPlayCount(), 0);
    EXPECT_TRUE(Stack().empty());
    EXPECT_EQ(LXUser::Cash(), 10); // the stage's reward, nothing charged
    Seconds(0.6); // the next day's first stage opens once, after the dialogs have gone
    EXPECT_TRUE(MetaGame::UIController::singleton->m_IngameCanvas->activeInHierarchy());
    EXPECT_EQ(LXUser::TodayPlayCount(), 0);
}

TEST_F(RapidPressTest, ShopVideoPaysOnce) {
    LXUser::SetCash(0);
    PopupManager::ShowPopup<PopupCashShop>();
    WatchVideo(); // the shop asks for a video on opening; let it load
    PopupManager::HidePopup();
    Seconds(0.4);
    auto* shop = PopupManager::ShowPopup<PopupCashShop>();
    Frames(1);
    ASSERT_TRUE(Shown(shop->m_Item_0));
    Press("PopupCashShop.OnAds", 2);
    WatchVideo();
    EXPECT_EQ(LXUser::Cash(), 50);
    EXPECT_FALSE(Shown(shop->m_Item_0));
}

TEST_F(RapidPressTest, HintPurchaseChargesOnce) {
    LXUser::SetCash(100);
    LXUser::SetHint(0);
    auto* buy = PopupManager::ShowPopup<PopupBuyItem>();
    buy->SetHint();
    buy->event_ok = [] {
        LXUser::SetCash(LXUser::Cash() - 30);
        LXUser::SetHint(LXUser::Hint() + 3);
    };
    Frames(1);
    Press("PopupBuyItem.OnOk", 2);
    EXPECT_EQ(LXUser::Cash(), 70);
    EXPECT_EQ(LXUser::Hint(), 3);
}

TEST_F(RapidPressTest, AGiftPaysOnceWhetherTakenOrClosed) {
    LXUser::SetHint(0);
    auto* alert = PopupManager::ShowPopup<PopupRewardAlert>();
    alert->SetReward(RewardType::Hint, 2, false);
    auto pay = [] { LXUser::SetHint(LXUser::Hint() + 2); };
    alert->event_ok = pay;
    alert->event_close = pay;
    Frames(1);
    Press("PopupRewardAlert.OnOk", 2);
    Seconds(0.4);
    EXPECT_EQ(LXUser::Hint(), 2);
    // Nothing left over for the next showing.
    PopupManager::ShowPopup<PopupRewardAlert>();
    Frames(1);
    Press("PopupRewardAlert.OnClose");
    EXPECT_EQ(LXUser::Hint(), 2);
}

TEST_F(RapidPressTest, ExtraBonusRunsOnce) {
    auto* alert = PopupManager::ShowPopup<PopupRewardAlert>();
    alert->SetReward(RewardType::Coin, 5, true);
    int runs = 0;
    alert->event_extra_reward = [&runs] { ++runs; };
    Frames(1);
    Press("PopupRewardAlert.OnExtraBonus", 2);
    EXPECT_EQ(runs, 1);
}

} // namespace
