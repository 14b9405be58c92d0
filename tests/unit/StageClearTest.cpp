// The stage-clear popup: the reward paid at once, every layout by day and stage, the day's
// closing notice, the continue paid or refused for want of coins, the next-day countdown.
#include <gtest/gtest.h>

#include "CaseName.h"
#include "MetaFixture.h"
#include "app/AppCommon.h"
#include "app/PopupAlert.h"
#include "meta/PopupNoCoin.h"
#include "meta/PopupStageClear.h"
#include "meta/TopHud.h"
#include "meta/UIController.h"
#include "platform/Text.h"
#include "player/LXUser.h"

using MetaGame::PopupAlert;
using MetaGame::PopupManager;
using MetaGame::PopupNoCoin;
using MetaGame::PopupStageClear;
using MetaGame::TopHud;
using Platform::Vec2;

namespace {

// Drives the stage-clear popup through its setters and button presses, then checks its labels, its
// visible buttons, the popup on top of the stack, and the coins, play map and play counts kept in
// LXUser. Opening the popup already pays the reward, so a test sets the cash, play count or map
// first and counts the reward in the balance it expects. The tests with a countdown also set the
// clock before opening, then move it by hand and run time on so that the popup can react. The
// layouts are a table of cases run through one parameterised test.
class StageClearTest : public MetaFixture {
protected:
    // On return the reward and bonus are already in the cash. On a stage that raises the closing
    // notice, a PopupAlert lies on top by then, so the returned popup is not the current one.
    PopupStageClear* Open(int day, int stage, int reward, int bonus, int cost) {
        auto* p = PopupManager::ShowPopup<PopupStageClear>();
        p->SetDayStage(day, stage);
        p->SetReward(reward, bonus);
        p->SetCost(cost);
        Frames(1);
        return p;
    }
};

TEST_F(StageClearTest, PaysTheRewardAndTheCollectedCoinsAtOnce) {
    LXUser::SetCash(100);
    auto* p = Open(3, 0, 20, 3, 0);
    EXPECT_EQ(LXUser::Cash(), 123);
    EXPECT_EQ(p->m_Contents->text(), "23");
    EXPECT_EQ(p->m_Reward_1->text(), "20");
    EXPECT_EQ(p->m_Reward_2->text(), "3");
    EXPECT_EQ(p->m_Label_Continue->text(), "Next Stage");
    EXPECT_TRUE(Shown(TopHud::singleton->m_Obj));
}

// One row of the layout table: the day, stage and cost fed to Open, then which of the four varying
// buttons show, whether the closing notice is on top, and where the exit button sits.
struct LayoutCase {
    const char* name;
    int day, stage, cost;
    bool free, priced, exit, nextDay, notice;
    Vec2 exitAt;
};

class StageClearLayout : public StageClearTest, public ::testing::WithParamInterface<LayoutCase> {};

TEST_P(StageClearLayout, ShowsTheButtonsOfItsDayAndStage) {
    const LayoutCase& c = GetParam();
    auto* p = Open(c.day, c.stage, 10, 0, c.cost);
    EXPECT_EQ(Shown(p->m_PlayFreeBtn), c.free);
    EXPECT_EQ(Shown(p->m_PlayExtraBtn), c.priced);
    EXPECT_EQ(Shown(p->m_ExitBtnT), c.exit);
    EXPECT_EQ(Shown(p->m_BtnAD), c.nextDay);
    EXPECT_TRUE(Shown(p->m_CloseBtn));
    EXPECT_TRUE(Shown(p->m_BonusBtn));
    // Checked even in the rows where the exit button is hidden, so those rows must give a position
    // too.
    EXPECT_EQ(p->m_ExitBtnT->anchoredPosition, c.exitAt);
    bool notice = Top() == "PopupAlert";
    EXPECT_EQ(notice, c.notice);
    // The price label is compared only where the priced button shows. The cost given for day 3
    // stage 4, or for the free stage 2 of day 0, is therefore not looked for on screen.
    if (c.priced) {
        EXPECT_EQ(p->m_PlayCost->text(), std::to_string(c.cost));
    }
}

constexpr Vec2 kBeside{-187, -540};
// The rows pin where the rules change: on day 0 stage 2 stays free despite a cost of 30, and the
// notice waits for stage 4. On day 3 the notice comes at stage 2, stages 2 and 3 are priced, and
// stage 4 offers the next-day button without a notice.
INSTANTIATE_TEST_SUITE_P(
    Layouts, StageClearLayout,
    ::testing::Values(
        LayoutCase{"day 0 stage 0", 0, 0, 0, true, false, false, false, false, kBeside},
        LayoutCase{"day 0 stage 2 priced is free", 0, 2, 30, true, false, true, false, false,
                   kBeside},
        LayoutCase{"day 0 stage 4", 0, 4, 0, false, false, true, true, true, kBeside},
        LayoutCase{"day 3 stage 1", 3, 1, 0, true, false, false, false, false, kBeside},
        LayoutCase{"day 3 stage 2", 3, 2, 30, false, true, true, false, true, kBeside},
        LayoutCase{"day 3 stage 3", 3, 3, 30, false, true, true, false, false, kBeside},
        LayoutCase{"day 3 stage 4", 3, 4, 2147483647, false, false, true, true, false, kBeside}),
    NameOfCase<LayoutCase>);

TEST_F(StageClearTest, TheNoticeNamesTheResetHour) {
    // Day 3 stage 2 is a layout that raises the notice; on stage 3 the current popup would not be
    // an alert.
    Open(3, 2, 10, 0, 30);
    auto* alert = dynamic_cast<PopupAlert*>(PopupManager::GetCurrentPopup());
    ASSERT_NE(alert, nullptr);
    EXPECT_NE(alert->m_Contents->text().find("23:00"), std::string::npos);
    EXPECT_EQ(alert->m_Label_BtnOK->text(), "OK");
}

TEST_F(StageClearTest, FirstDaysOpenTheNextBonusStageForFree) {
    // Slot 3 is locked explicitly, so the paid status found afterwards can only come from opening
    // the popup on stage 2.
    LXUser::SetPlayMap(0, 3, StageStatus::locked);
    Open(0, 2, 10, 0, 0);
    EXPECT_EQ(LXUser::GetPlayMap(0, 3), StageStatus::paid);
}

// Neither day, stage nor cost is set here, as the exit-only state alone must decide the buttons.
// With no neighbour left, the exit button moves from x -187 to the centre, x 0.
TEST_F(StageClearTest, ReplayLeavesOnlyTheWayOut) {
    auto* p = PopupManager::ShowPopup<PopupStageClear>();
    p->SetReward(0, 2);
    p->SetExitOnlyState(true);
    EXPECT_FALSE(Shown(p->m_PlayFreeBtn) || Shown(p->m_PlayExtraBtn) || Shown(p->m_BtnAD));
    EXPECT_TRUE(Shown(p->m_ExitBtnT));
    EXPECT_EQ(p->m_ExitBtnT->anchoredPosition, (Vec2{0, -540}));
}

TEST_F(StageClearTest, ContinueChargesMarksTheStagePaidAndCountsThePaidPlay) {
    LXUser::SetCash(100);
    LXUser::SetPlayCount(7);
    auto* p = Open(3, 3, 10, 0, 30); // +10
    Press("PopupStageClear.OnRight");
    Seconds(1); // the charge follows the next stage starting
    // 100 held + 10 reward - 30 cost = 80.
    EXPECT_EQ(LXUser::Cash(), 80);
    EXPECT_EQ(LXUser::GetPlayMap(3, 4), StageStatus::paid);
    // The paid play count takes over the value of the play count, 7, rather than going up by one.
    EXPECT_EQ(LXUser::PaidPlayCount(), 7);
    EXPECT_FALSE(p->IsOnTop());
}

TEST_F(StageClearTest, ShortOfCoinsOpensTheNoCoinPopupAndChargesNothing) {
    LXUser::SetCash(0);
    Open(3, 3, 10, 0, 50);
    Press("PopupStageClear.OnRight");
    // The reward of 10 is still paid; only the stage's 50 is refused.
    EXPECT_EQ(LXUser::Cash(), 10);
    ASSERT_EQ(Top(), "PopupNoCoin");

    // Still short for the stage after buying enough for the popup's own price: back again.
    LXUser::SetCash(40);
    Frames(1);
    Press("PopupNoCoin.OnRight");
    EXPECT_EQ(LXUser::Cash(), 40);
    EXPECT_EQ(Top(), "PopupNoCoin");

    // 60 covers the stage's 50 and leaves 10, which shows that the stage's cost is charged and not
    // the popup's own price.
    LXUser::SetCash(60);
    Frames(1);
    Press("PopupNoCoin.OnRight");
    Seconds(1); // the charge follows the next stage starting
    EXPECT_EQ(LXUser::Cash(), 10);
    EXPECT_TRUE(Stack().empty());
}

TEST_F(StageClearTest, NextDayCountdownRunsToTheOpeningThenLeavesTheExitOnly) {
    clock->now = Platform::DateTime::FromCivil(2026, 12, 23, 22, 59, 58);
    auto* p = Open(3, 4, 10, 0, 2147483647);
    EXPECT_EQ(p->m_Label_Time->text(), "New day in\n00:00:02");
    Seconds(1);
    // Now 22:59:59, one second short of the opening, so the next-day button must still be there.
    clock->now = clock->now.AddSeconds(1);
    Seconds(1);
    EXPECT_TRUE(Shown(p->m_BtnAD));
    clock->now = clock->now.AddSeconds(2); // past 23:00
    // Runs a little over a second so that a countdown refreshed once a second has had its turn
    // after the clock moved.
    Seconds(1.1);
    EXPECT_FALSE(Shown(p->m_BtnAD));
    EXPECT_EQ(p->m_ExitBtnT->anchoredPosition, (Vec2{0, -540}));
}

// The no-coin popup is opened directly, without a stage-clear popup beneath it. Once the opening
// passes, its bottom part goes and the panel height drops from 680 to 360, while the width stays
// 550.
TEST_F(StageClearTest, TheNoCoinCountdownShrinksThePanelWhenTheDayOpens) {
    clock->now = Platform::DateTime::FromCivil(2026, 12, 23, 22, 59, 59);
    auto* p = PopupManager::ShowPopup<PopupNoCoin>();
    Frames(1);
    EXPECT_TRUE(Shown(p->m_Bottom));
    EXPECT_EQ(p->m_bg->sizeDelta, (Vec2{550, 680}));
    EXPECT_EQ(p->m_Timer->text(), "New day in\n00:00:01");
    EXPECT_EQ(p->m_Label_BtnRight->text(), "30");
    clock->now = clock->now.AddSeconds(2);
    Seconds(1.1);
    EXPECT_FALSE(Shown(p->m_Bottom));
    EXPECT_EQ(p->m_bg->sizeDelta, (Vec2{550, 360}));
}

TEST_F(StageClearTest, ClosingReturnsToTheTitleAndSaves) {
    auto* p = Open(3, 0, 10, 0, 0);
    Press("PopupStageClear.OnClose");
    EXPECT_FALSE(p->IsOnTop());
    EXPECT_FALSE(TopHud::isShow);
    // The popup leaves the stack and the top bar is switched off at once, but the node is checked
    // as hidden only after half a second has passed.
    Seconds(0.5);
    EXPECT_FALSE(Shown(p->node()));
    EXPECT_TRUE(MetaGame::UIController::singleton->m_Title->activeInHierarchy());
}

TEST_F(StageClearTest, ClosingAfterEverySixthPlayAsksForAReviewUntilTheRateButton) {
    struct Case {
        int playCount;
        bool asked;
        bool prompt;
    };
    // 12 is a multiple of six and 13 is not. The third case repeats 12 with the asked flag set,
    // which alone must suppress the prompt.
    for (auto c : {Case{12, false, true}, Case{13, false, false}, Case{12, true, false}}) {
        App::AppCommon::SetIsReviewAsk(c.asked);
        LXUser::SetPlayCount(c.playCount);
        Open(3, 0, 10, 0, 0);
        Press("PopupStageClear.OnClose");
        Seconds(0.5);
        EXPECT_EQ(Top(), c.prompt ? "PopupConfirm" : "") << c.playCount << (c.asked ? " asked" : "");
        // Popups are shared between the cases, so a prompt left open would spoil the next one;
        // each gets time to close.
        while (!Stack().empty()) {
            PopupManager::HidePopup();
            Seconds(0.5);
        }
    }
}

} // namespace
