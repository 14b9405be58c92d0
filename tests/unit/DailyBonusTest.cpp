// The daily gift on the real main screen: the plain payout when its popup closes, the doubled
// payout after a watched video (paid once, however the popup is closed), a prize kind the game
// does not pay, and the countdown's captions.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "MetaFixture.h"
#include "data/DailyBonus.h"
#include "data/ServerStatic.h"
#include "meta/DailyBonusCountdown.h"
#include "meta/UIController.h"
#include "platform/DateTime.h"
#include "platform/Input.h"

using MetaGame::DailyBonusCountdown;
using Platform::DateTime;

namespace {

class DailyBonusTest : public MetaFixture {
protected:
    void SetUp() override {
        withVideos = true;
        MetaFixture::SetUp();
    }
    // The day's table holds one prize, so the draw is known.
    static void OnlyPrize(int type, int cnt) {
        ServerStatic::Parse<Server::Static::DailyBonus>(
            "[{\"id\": 1, \"reward_type\": " + std::to_string(type) +
            ", \"cnt\": " + std::to_string(cnt) + ", \"probability\": 1}]");
    }
    static bool GiftAvailable() { return Shown(MetaGame::UIController::singleton->m_GiftOn); }
};

TEST_F(DailyBonusTest, PlainGiftPaysWhenItsPopupClosesAndShowsTheNotice) {
    OnlyPrize(1, 10);
    int cash = LXUser::Cash();
    ASSERT_TRUE(GiftAvailable());
    Press("MetaGame.UIController.OnClickDailyBonus");
    EXPECT_EQ(Stack(), std::vector<std::string>{"PopupRewardAlert"});
    EXPECT_EQ(LXUser::Cash(), cash); // nothing yet: the gift pays as the popup closes
    Press("PopupRewardAlert.OnClose");
    Frames(30);
    EXPECT_EQ(LXUser::Cash(), cash + 10);
    EXPECT_EQ(Stack(), std::vector<std::string>{"PopupAlert"});
    Press("PopupAlert.OnOk");
    Frames(30);
    EXPECT_FALSE(GiftAvailable());
    EXPECT_EQ(LXUser::DailyBonusCount(), 1);
    EXPECT_EQ(LXUser::LastDailyBonusTime(), clock->now);
    // Saved with the claim: a restart finds the coins and the stamp.
    LXUser::Unload();
    LXUser::Init();
    EXPECT_EQ(LXUser::Cash(), cash + 10);
    EXPECT_EQ(LXUser::LastDailyBonusTime(), clock->now);
}

TEST_F(DailyBonusTest, DoubledGiftPaysTwiceTheAmountOnceHoweverThePopupCloses) {
    struct Case {
        const char* name;
        int type, cnt;
        const char* closeWith;
    };
    const Case cases[] = {
        {"coins_closed_by_ok", 1, 10, "PopupRewardAlert.OnOk"},
        {"hints_closed_by_ok", 2, 2, "PopupRewardAlert.OnOk"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        OnlyPrize(c.type, c.cnt);
        int cash = LXUser::Cash(), hint = LXUser::Hint();
        LXUser::SetLastDailyBonusTime(DateTime::MinValue());
        MetaGame::UIController::Refresh();
        ASSERT_TRUE(GiftAvailable());
        LoadVideo();
        Press("MetaGame.UIController.OnClickDailyBonus");
        Press("PopupRewardAlert.OnExtraBonus");
        Frames(90); // the video, and the second the advert layer waits for a late reward
        EXPECT_EQ(Stack(), std::vector<std::string>{"PopupRewardAlert"});
        EXPECT_EQ(LXUser::Cash(), cash + (c.type == 1 ? 2 * c.cnt : 0));
        EXPECT_EQ(LXUser::Hint(), hint + (c.type == 2 ? 2 * c.cnt : 0));
        Press(c.closeWith);
        Frames(30);
        EXPECT_TRUE(Stack().empty()); // no notice, nothing more paid
        EXPECT_EQ(LXUser::Cash(), cash + (c.type == 1 ? 2 * c.cnt : 0));
        EXPECT_EQ(LXUser::Hint(), hint + (c.type == 2 ? 2 * c.cnt : 0));
    }
    EXPECT_EQ(LXUser::RwdAdsCount(), 2);
}

TEST_F(DailyBonusTest, VideoClosedEarlyLeavesThePlainGiftAndCanBeWatchedAgain) {
    OnlyPrize(1, 10);
    int cash = LXUser::Cash();
    auto* network = dynamic_cast<PayingNetwork*>(Platform::Core::AdNetwork::Current());
    ASSERT_TRUE(network);
    network->video.pays = false;
    LoadVideo();
    Press("MetaGame.UIController.OnClickDailyBonus");
    Press("PopupRewardAlert.OnExtraBonus");
    Frames(90);
    EXPECT_EQ(Stack(), std::vector<std::string>{"PopupRewardAlert"});
    EXPECT_EQ(LXUser::Cash(), cash);
    EXPECT_EQ(LXUser::RwdAdsCount(), 0);

    network->video.pays = true;
    LoadVideo();
    Press("PopupRewardAlert.OnExtraBonus");
    Frames(90);
    EXPECT_EQ(LXUser::Cash(), cash + 20);
    Press("PopupRewardAlert.OnOk");
    Frames(30);
    EXPECT_TRUE(Stack().empty());
    EXPECT_EQ(LXUser::Cash(), cash + 20);
}

TEST_F(DailyBonusTest, GiftClosedByTheBackKeyWhileItsVideoLoadsIsPaidOnce) {
    struct Case {
        const char* name;
        bool videoPays;
        int paid;
    };
    const Case cases[] = {{"video_pays_double", true, 20}, {"video_closed_pays_plain", false, 10}};
    auto* network = dynamic_cast<PayingNetwork*>(Platform::Core::AdNetwork::Current());
    ASSERT_TRUE(network);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        OnlyPrize(1, 10);
        int cash = LXUser::Cash();
        LXUser::SetLastDailyBonusTime(DateTime::MinValue());
        MetaGame::UIController::Refresh();
        network->video.holdLoads = true;
        network->video.pays = c.videoPays;
        Press("MetaGame.UIController.OnClickDailyBonus");
        Press("PopupRewardAlert.OnExtraBonus");
        engine->KeyDown(Platform::Key::Back); // closes the popup while the video loads
        Frames(2);
        EXPECT_EQ(LXUser::Cash(), cash);
        network->video.holdLoads = false;
        network->video.FinishLoad();
        Frames(90);
        EXPECT_EQ(LXUser::Cash(), cash + c.paid);
        // Whatever shows now (the doubled gift, or the plain gift's notice) pays nothing more.
        while (!Stack().empty()) {
            MetaGame::PopupManager::GetCurrentPopup()->OnClose();
            Frames(30);
        }
        EXPECT_EQ(LXUser::Cash(), cash + c.paid);
    }
}

TEST_F(DailyBonusTest, PrizeOfAnUnknownKindPaysNothingAndIsLogged) {
    OnlyPrize(3, 10);
    int cash = LXUser::Cash(), hint = LXUser::Hint();
    Press("MetaGame.UIController.OnClickDailyBonus");
    Press("PopupRewardAlert.OnClose");
    Frames(30);
    EXPECT_EQ(LXUser::Cash(), cash);
    EXPECT_EQ(LXUser::Hint(), hint);
    EXPECT_TRUE(Stack().empty());
    EXPECT_FALSE(LogsWith("error: reward.reward_type : 3").empty());
}

TEST_F(DailyBonusTest, TapOnTheClaimedGiftDoesNothing) {
    OnlyPrize(1, 10);
    Press("MetaGame.UIController.OnClickDailyBonus");
    Press("PopupRewardAlert.OnClose");
    Press("PopupAlert.OnOk");
    Frames(30);
    ASSERT_FALSE(GiftAvailable());
    MetaGame::UIController::singleton->OnClickDailyBonus();
    Frames(2);
    EXPECT_TRUE(Stack().empty());
    EXPECT_EQ(LXUser::DailyBonusCount(), 1);
}

TEST_F(DailyBonusTest, AfterTheLastDayTheGiftIsStillOncePerDay) {
    OnlyPrize(1, 10);
    LXUser::SetLastPlayDay(500); // the map is done: the main screen shows coming soon
    MetaGame::UIController::Refresh();
    ASSERT_TRUE(GiftAvailable());
    Press("MetaGame.UIController.OnClickDailyBonus");
    Press("PopupRewardAlert.OnClose");
    Press("PopupAlert.OnOk");
    Frames(30);
    // A restart draws the main screen afresh, its gift button as the scene has it.
    MetaGame::UIController::singleton->m_GiftOn->SetActive(true);
    MetaGame::UIController::Refresh();
    EXPECT_FALSE(GiftAvailable());
}

class DailyBonusCountdownTest : public DataTest {};

TEST_F(DailyBonusCountdownTest, CountsDownToTheMidnightWhenTheGiftComesBack) {
    LoadTables(); // the seconds text comes from the locale table
    const DateTime claim = DateTime::FromCivil(2026, 12, 23, 10, 0, 0);
    struct Case {
        DateTime now;
        std::optional<std::string> label;
    };
    const Case cases[] = {
        {claim, "14:00:00"},
        {DateTime::FromCivil(2026, 12, 23, 20, 0, 1), "03:59:59"},
        {DateTime::FromCivil(2026, 12, 23, 23, 0, 0), "60:00"},
        {DateTime::FromCivil(2026, 12, 23, 23, 59, 59), "1s"},
        {DateTime::FromCivil(2026, 12, 24, 0, 0, 0), std::nullopt}, // the day changed
    };
    for (const auto& c : cases)
        EXPECT_EQ(DailyBonusCountdown::Label(claim, c.now), c.label) << c.now.ToString();

    // A claim at midnight waits the whole day, through every form of the label.
    const DateTime midnight = DateTime::FromCivil(2026, 12, 23, 0, 0, 0);
    struct Left {
        int seconds;
        std::optional<std::string> label;
    };
    for (Left l :
         {Left{86400, "24:00:00"}, Left{3601, "01:00:01"}, Left{3600, "60:00"}, Left{3599, "59:59"},
          Left{61, "01:01"}, Left{60, "60s"}, Left{1, "1s"}, Left{0, std::nullopt}})
        EXPECT_EQ(DailyBonusCountdown::Label(midnight, midnight.AddDays(1).AddSeconds(-l.seconds)),
                  l.label)
            << l.seconds << " s left";
}

} // namespace
