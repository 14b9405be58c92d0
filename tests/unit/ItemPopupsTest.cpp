// The tutorial's picture by market, and the coin shop's free offer: once per day of the month,
// only with a video ready, and the top HUD left up for the popups that show it themselves.
#include <gtest/gtest.h>

#include "CaseName.h"
#include "MetaFixture.h"
#include "meta/PopupBuyItem.h"
#include "meta/PopupCashShop.h"
#include "meta/PopupTutorial.h"
#include "meta/TopHud.h"
#include "platform/BuildSettings.h"

using MetaGame::PopupBuyItem;
using MetaGame::PopupCashShop;
using MetaGame::PopupManager;
using MetaGame::PopupTutorial;
using MetaGame::TopHud;
using Platform::DateTime;

namespace {

// Opens popups through PopupManager on the shared fixture and checks what they show. The two
// parameterised fixtures cover choices made from state set beforehand: the market for the
// tutorial, and the last watch time, the clock and a loaded video for the shop. That state must be
// in place before ShowPopup. The remaining tests cover a shop without a video, and the HUD when a
// popup closes above another or alone.
struct MarketCase {
    const char* name;
    const char* market;
    bool kr, en, jp;
};

class TutorialMarket : public MetaFixture, public ::testing::WithParamInterface<MarketCase> {
protected:
    void TearDown() override {
        // The market is static and outlives the fixture, so it is put back for the tests that
        // follow.
        Platform::BuildSettings::SetMarket("");
        MetaFixture::TearDown();
    }
};

TEST_P(TutorialMarket, ShowsThePictureOfTheBuildsMarketOnly) {
    Platform::BuildSettings::SetMarket(GetParam().market);
    auto* p = PopupManager::ShowPopup<PopupTutorial>();
    EXPECT_EQ(Shown(p->m_KR), GetParam().kr);
    EXPECT_EQ(Shown(p->m_EN), GetParam().en);
    EXPECT_EQ(Shown(p->m_JP), GetParam().jp);
    EXPECT_EQ(p->m_Title->text(), "How to Play");
    EXPECT_EQ(p->m_Label_BtnOK->text(), "Got it!");
}

INSTANTIATE_TEST_SUITE_P(Markets, TutorialMarket,
                         ::testing::Values(MarketCase{"korea", "korea", true, false, false},
                                           MarketCase{"global", "global", false, true, false},
                                           MarketCase{"japan", "japan", false, false, true},
                                           MarketCase{"the desktop build is global", "", false,
                                                      true, false}),
                         NameOfCase<MarketCase>);

struct OfferCase {
    const char* name;
    DateTime watched, now;
    bool open;
};

class ShopOffer : public MetaFixture, public ::testing::WithParamInterface<OfferCase> {
protected:
    void SetUp() override {
        // Set ahead of the base SetUp, so that the fixture is built with videos.
        withVideos = true;
        MetaFixture::SetUp();
    }
};

TEST_P(ShopOffer, OpensOncePerDayOfTheMonthWithAVideoReady) {
    LXUser::SetLastShopAdsTime(GetParam().watched);
    clock->now = GetParam().now;
    LoadVideo();
    auto* shop = PopupManager::ShowPopup<PopupCashShop>();
    EXPECT_EQ(Shown(shop->m_Item_0), GetParam().open);
    // The background has two heights: 750 with the offer, 780 with the notice in its place.
    EXPECT_EQ(shop->m_Bg->sizeDelta,
              GetParam().open ? (Platform::Vec2{650, 750}) : (Platform::Vec2{650, 780}));
    if (GetParam().open) {
        EXPECT_EQ(shop->m_AdLabel->text(), "x50");
        EXPECT_EQ(shop->m_Contents->text(), "");
    } else {
        EXPECT_EQ(shop->m_Contents->text(), "Free coins are back soon.\nCome again later!");
    }
}

// Only the day number counts, not the time passed. From 23:00 on March 5 to 00:01 on March 6 is 61
// minutes and opens the offer; from March 5 to April 5 is 31 days and keeps it shut, as both days
// are 5.
INSTANTIATE_TEST_SUITE_P(
    Days, ShopOffer,
    ::testing::Values(OfferCase{"same day", DateTime::FromCivil(2026, 3, 5, 9),
                                DateTime::FromCivil(2026, 3, 5, 22), false},
                      OfferCase{"next day", DateTime::FromCivil(2026, 3, 5, 23),
                                DateTime::FromCivil(2026, 3, 6, 0, 1), true},
                      OfferCase{"same day next month", DateTime::FromCivil(2026, 3, 5, 9),
                                DateTime::FromCivil(2026, 4, 5, 9), false}),
    NameOfCase<OfferCase>);

TEST_F(MetaFixture, NoVideoReadyNoOffer) {
    auto* shop = PopupManager::ShowPopup<PopupCashShop>();
    EXPECT_FALSE(Shown(shop->m_Item_0));
}

TEST_F(MetaFixture, ClosingTheShopKeepsTheHudForThePopupBeneathThatShowsIt) {
    auto* buy = PopupManager::ShowPopup<PopupBuyItem>();
    buy->SetHint();
    PopupManager::ShowPopup<PopupCashShop>();
    Frames(1);
    Press("PopupCashShop.OnClose");
    // PopupBuyItem is still open beneath and shows the HUD, so closing the shop must leave it up.
    EXPECT_TRUE(TopHud::isShow);
    Seconds(0.4);

    Press("PopupBuyItem.OnClose");
    Seconds(0.4);
    PopupManager::ShowPopup<PopupCashShop>();
    Frames(1);
    Press("PopupCashShop.OnClose");
    // Nothing beneath needs the HUD now, so the same press takes it down.
    EXPECT_FALSE(TopHud::isShow);
}

} // namespace
