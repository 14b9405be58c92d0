// The top HUD: the balance shown at once the first time, then counted up or down with a
// floating "+N"/"-N" label; hiding during a count; timed hiding; the mission banner.
#include <gtest/gtest.h>

#include "CaseName.h"
#include "MetaFixture.h"
#include "meta/TopHud.h"
#include "platform/Text.h"
#include "player/Ledger.h"

using MetaGame::TopHud;

namespace {

// Drives the HUD through its static calls and reads the result back from the labels and nodes of
// its singleton. Balance changes that should count go through ChangeCashTo and the ledger, while
// LXUser::SetCash only sets up a starting value. Time passes only through Frames and Seconds, so a
// check placed straight after a call sees the HUD before any animation has moved.
class TopHudTest : public MetaFixture {
protected:
    TopHud* hud() { return TopHud::singleton; }
    std::string CashText() { return hud()->m_Cash->text(); }
    // Changes the balance as the game does, through the ledger.
    void ChangeCashTo(int value) {
        // Static, so that the number goes on rising from test to test and no two changes share a
        // ledger key.
        static int serial = 0;
        std::string key = "hud-test#" + std::to_string(++serial);
        // The ledger gets a positive amount either way: going from 130 to 80 is a charge of 50. No
        // change at all is a payment of 0.
        int change = value - LXUser::Cash();
        if (change >= 0)
            Ledger::Pay({key, Currency::Coins, change});
        else
            Ledger::Charge(key, Currency::Coins, -change);
    }
};

TEST_F(TopHudTest, FirstRefreshShowsTheBalanceWithoutCounting) {
    ASSERT_NE(hud(), nullptr);
    LXUser::SetCash(1234);
    TopHud::Show(0);
    // Puts the HUD back to having shown no balance yet. It comes after Show so that the Refresh
    // below is the first to show one.
    hud()->prvCash = TopHud::kNothingShown;
    TopHud::Refresh();
    EXPECT_EQ(CashText(), "1,234");
    EXPECT_FALSE(hud()->m_Fx->enabled());
    EXPECT_TRUE(Shown(hud()->m_Obj));
}

struct ChangeCase {
    const char* name;
    int from, to;
    const char* label;
    float endY;
    const char* colour; // of the label at its start
};

class TopHudChange : public TopHudTest, public ::testing::WithParamInterface<ChangeCase> {};

TEST_P(TopHudChange, CountsToTheNewBalanceInHalfASecond) {
    const ChangeCase& c = GetParam();
    ChangeCashTo(c.from);
    TopHud::Show(0);
    Frames(40); // any earlier count has ended
    ChangeCashTo(c.to);
    EXPECT_TRUE(hud()->m_Fx->enabled());
    EXPECT_EQ(hud()->m_Fx->text(), c.label);
    // Keeps the # and the six colour digits, so the label's alpha does not matter.
    EXPECT_EQ(hud()->m_Fx->color.ToHex().substr(0, 7), c.colour);
    Frames(15); // about half way
    // stoi stops at a thousands comma, so the balances of these cases have to stay below 1,000.
    int shown = std::stoi(CashText());
    EXPECT_GT(shown, std::min(c.from, c.to));
    EXPECT_LT(shown, std::max(c.from, c.to));
    // With the 15 frames above this makes 35, a little past the end of the count.
    Frames(20);
    EXPECT_FALSE(hud()->m_Fx->enabled());
    EXPECT_EQ(CashText(), std::to_string(c.to));
    EXPECT_NEAR(hud()->m_Fx->node()->anchoredPosition.y, c.endY, 3);
}

INSTANTIATE_TEST_SUITE_P(Changes, TopHudChange,
                         ::testing::Values(ChangeCase{"up", 100, 130, "+30", 55, "#FFEB04"},
                                           ChangeCase{"down", 130, 80, "-50", -45, "#FF0000"}),
                         NameOfCase<ChangeCase>);

TEST_F(TopHudTest, HiddenDuringACountTheStripGoesWhenTheCountEnds) {
    LXUser::SetCash(100);
    TopHud::Show(0);
    Frames(40);
    ChangeCashTo(160);
    Frames(5);
    TopHud::Hide();
    // Hide came 5 frames into the count, so the strip has to stay until the final number is
    // reached.
    EXPECT_TRUE(Shown(hud()->m_Obj));
    Frames(40);
    EXPECT_FALSE(Shown(hud()->m_Obj));
    EXPECT_EQ(CashText(), "160");
}

TEST_F(TopHudTest, ChangesWhileHiddenShowLaterWithoutCounting) {
    TopHud::Hide();
    // Neither change may leave a count waiting: the next Show goes straight to 20 and never passes
    // through 500.
    ChangeCashTo(500);
    ChangeCashTo(20);
    TopHud::Show(0);
    EXPECT_EQ(CashText(), "20");
    EXPECT_FALSE(hud()->m_Fx->enabled());
}

TEST_F(TopHudTest, TimedShowHidesItselfUnlessShownAgain) {
    TopHud::Show(3);
    Seconds(2.9);
    EXPECT_TRUE(Shown(hud()->m_Obj));
    Seconds(0.2);
    EXPECT_FALSE(Shown(hud()->m_Obj));

    TopHud::Show(3);
    Seconds(2);
    // Show(0) has no time limit and also cancels the one before it: 4 seconds after Show(3) the
    // strip is still there.
    TopHud::Show(0);
    Seconds(2);
    EXPECT_TRUE(Shown(hud()->m_Obj));
}

TEST_F(TopHudTest, MissionBannerShowsTheTimeAsMinutesAndSeconds) {
    TopHud::Show(0);
    TopHud::ShowMissionFx(30, 90, true);
    EXPECT_TRUE(Shown(hud()->m_MissionG));
    EXPECT_EQ(hud()->m_MissionDesc->text(), "All words found within 01:30!");
    EXPECT_EQ(hud()->m_MissionTitle->text(), "Mission Complete!");
    EXPECT_EQ(hud()->m_MissionG->anchoredPosition, (Platform::Vec2{0, 30})); // no notch
    EXPECT_EQ(hud()->m_Obj->anchoredPosition, (Platform::Vec2{14, -30}));
    TopHud::HideMissionFx();
    EXPECT_FALSE(Shown(hud()->m_MissionG));
    EXPECT_EQ(hud()->m_MissionG->anchoredPosition, (Platform::Vec2{0, 0}));
}

// The banner's card keeps the gap below the coin strip that it has without a notch, so it
// never covers the coins.
TEST_F(TopHudTest, UnderANotchTheStripsAndTheBannerSitLower) {
    engine->SetSafeAreaInsets(80, 0);
    // No frame runs in this test, so the new insets have to be laid out by hand before the HUD
    // reads them.
    engine->LayoutNow();
    TopHud::Show(0);
    TopHud::ShowMissionFx(0, 60, true);
    // The inset of 80 moves both down by the same amount: the strip from -30 to -110 and the
    // banner from 30 to -50, which keeps them 60 apart.
    EXPECT_EQ(hud()->m_Obj->anchoredPosition, (Platform::Vec2{14, -110}));
    EXPECT_EQ(hud()->m_HintObj->anchoredPosition, (Platform::Vec2{14, -90}));
    EXPECT_EQ(hud()->m_MissionG->anchoredPosition, (Platform::Vec2{0, -50}));
    EXPECT_EQ(hud()->m_MissionDesc->text(), "All words found within 01:00!");
}

TEST_F(TopHudTest, HintGainShowsItsEffectThenTheNewCount) {
    LXUser::SetHint(4);
    TopHud::ShowHintHud();
    LXUser::SetHint(7);
    TopHud::ShowHintGetFx(3);
    EXPECT_TRUE(Shown(hud()->m_HintObj));
    EXPECT_EQ(hud()->m_FxHint->text(), "+3");
    // The record already holds 7, but the label keeps the old 4 until the effect is over.
    EXPECT_EQ(hud()->m_Hint->text(), "4");
    Seconds(0.55);
    EXPECT_EQ(hud()->m_Hint->text(), "7");
}

} // namespace
