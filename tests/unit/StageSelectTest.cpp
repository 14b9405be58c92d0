// The stage select on the real game scene: which icons each stage status shows and what a tap
// on each does, the stage number on every stage, the unlock with and without enough coins,
// rows of days the record lacks, and the mouse wheel.
#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "TestEngine.h"
#include "app/PopupManager.h"
#include "meta/PopupStageSelect.h"
#include "meta/PopupUnlockStage.h"
#include "meta/StageSelectCell.h"
#include "platform/Image.h"
#include "platform/Node.h"
#include "platform/Scene.h"
#include "platform/ScrollList.h"
#include "platform/Text.h"
#include "platform/core/EngineClasses.h"
#include "player/LXUser.h"
#include "player/UserData.h"
#include "shell/GameClasses.h"

using namespace Platform;
using MetaGame::PopupManager;
using MetaGame::PopupStageSelect;
using MetaGame::PopupUnlockStage;
using MetaGame::StageSelectCell;
using S = StageStatus;

namespace {

// What one stage button shows: face, caption text (none when off), clear, lock, mission.
struct Look {
    bool face;
    std::optional<std::string> caption;
    bool clear = false, lock = false, mission = false;
    bool operator==(const Look&) const = default;
};
std::ostream& operator<<(std::ostream& os, const Look& l) {
    return os << "{face " << l.face << ", caption " << l.caption.value_or("-") << ", clear "
              << l.clear << ", lock " << l.lock << ", mission " << l.mission << "}";
}
const Look kHidden{false, std::nullopt};
const Look kLocked{true, std::nullopt, false, true};
Look Open(std::string caption) {
    return {true, std::move(caption)};
}
Look Cleared(std::string caption) {
    return {true, std::move(caption), true};
}
const Look kMission{true, std::nullopt, false, false, true};

class StageSelectTest : public DataTest {
protected:
    void SetUp() override {
        DataTest::SetUp();
        RegisterEngineClasses();
        RegisterGameClasses();
    }

    void Start() {
        std::vector<SceneError> errors;
        ASSERT_NE(Scene::Load("scenes/Game", errors), nullptr);
        for (int i = 0; i < 120 && !LXUser::IsInitialize(); ++i)
            Frames(1);
        ASSERT_TRUE(LXUser::IsInitialize());
    }

    PopupStageSelect* OpenSelect() {
        auto* popup = PopupManager::ShowPopup<PopupStageSelect>();
        Frames(30);
        return popup;
    }

    StageSelectCell& Row(PopupStageSelect& popup, int day) {
        Node* row = popup.mScrollView->RowForItem(day);
        if (!row || !row->activeSelf()) {
            popup.mScrollView->ScrollTo(day);
            row = popup.mScrollView->RowForItem(day);
        }
        EXPECT_NE(row, nullptr) << "no row for day " << day;
        Frames(1);
        return *row->GetComponent<StageSelectCell>();
    }

    static Look LookOf(const StageSelectCell& cell, int s) {
        auto on = [s](const auto& icons) { return icons[size_t(s)]->enabled(); };
        Look look{on(cell.m_IcEnable), std::nullopt, on(cell.m_IcClear), on(cell.m_IcLock),
                  on(cell.m_IcMission)};
        if (on(cell.m_LabelStg)) look.caption = cell.m_LabelStg[size_t(s)]->text();
        return look;
    }

    // A real tap at the centre of the stage's button.
    void TapStage(StageSelectCell& cell, int s) {
        Vec2 at = cell.m_IcEnable[size_t(s)]->node()->ScreenCenter();
        engine->PointerDown(0, at);
        Frames(1);
        engine->PointerUp(0, at);
        Frames(1);
    }

    static void SetDay(int day, std::array<S, 5> statuses) {
        for (int s = 0; s < 5; ++s)
            LXUser::SetPlayMap(day, s, statuses[size_t(s)]);
    }
};

TEST_F(StageSelectTest, NewPlayerSeesDayOneWithOnlyItsFirstStageOpen) {
    Start();
    PopupStageSelect* popup = OpenSelect();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->listCnt(), 1);
    EXPECT_EQ(popup->m_Title->text(), "Select Stage");
    StageSelectCell& row = Row(*popup, 0);
    EXPECT_EQ(row.m_Label->text(), "Day 1");
    std::array<Look, 5> expected{Open("1-1"), kHidden, kHidden, kHidden, kHidden};
    for (int s = 0; s < 5; ++s)
        EXPECT_EQ(LookOf(row, s), expected[size_t(s)]) << "stage " << s;
    EXPECT_EQ(LXUser::GetPlayMap(0, 1), S::not_played);
    EXPECT_EQ(LXUser::GetPlayMap(0, 3), S::locked);

    TapStage(row, 1); // hidden: nothing
    EXPECT_EQ(PopupManager::PopupStack(), std::vector<std::string>{"PopupStageSelect"});
    TapStage(row, 0); // the first play closes the list
    EXPECT_TRUE(PopupManager::PopupStack().empty());
}

TEST_F(StageSelectTest, DayNinePlayerSeesEveryStatusAndEachTapDoesItsOwnThing) {
    Start();
    LXUser::SetLastPlayDay(8);
    LXUser::SetTodayPlayCount(2);
    SetDay(0, {S::mission_succes, S::played, S::played, S::paid, S::locked});
    SetDay(3, {S::played, S::mission_succes, S::not_played, S::locked, S::played});
    SetDay(8, {S::played, S::mission_succes, S::not_played, S::locked, S::locked});
    PopupStageSelect* popup = OpenSelect();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->listCnt(), 9);

    struct Expect {
        int day;
        std::array<Look, 5> looks;
    };
    const Expect table[] = {
        {0, {kMission, Cleared("1-2"), Cleared("1-3"), Open("1-4"), kLocked}},
        // The unfinished stage of a past day was locked again when the list opened.
        {3, {Cleared("4-1"), kMission, kLocked, kLocked, Cleared("4-5")}},
        {8, {Cleared("9-1"), kMission, Open("9-3"), kHidden, kHidden}},
    };
    for (const auto& e : table) {
        StageSelectCell& row = Row(*popup, e.day);
        EXPECT_EQ(row.m_Label->text(), "Day " + std::to_string(e.day + 1));
        for (int s = 0; s < 5; ++s)
            EXPECT_EQ(LookOf(row, s), e.looks[size_t(s)]) << "day " << e.day << " stage " << s;
    }

    // A locked stage of a past day offers itself for coins; closing the offer leaves it locked.
    TapStage(Row(*popup, 3), 3);
    EXPECT_EQ(PopupManager::PopupStack(),
              (std::vector<std::string>{"PopupStageSelect", "PopupUnlockStage"}));
    PopupManager::GetCurrentPopup()->OnClose();
    Frames(30);
    EXPECT_EQ(LXUser::GetPlayMap(3, 3), S::locked);

    // Cleared and mission stages replay, a paid one plays: each closes the list.
    for (auto [day, stage] : {std::pair{0, 1}, {0, 0}, {0, 3}}) {
        PopupStageSelect* again = OpenSelect();
        TapStage(Row(*again, day), stage);
        EXPECT_TRUE(PopupManager::PopupStack().empty()) << "day " << day << " stage " << stage;
        Frames(30);
    }
}

TEST_F(StageSelectTest, UnlockChargesThePriceOnlyWhenTheCoinsSuffice) {
    Start();
    LXUser::SetLastPlayDay(2);
    const int price = 30; // UNLOCK_STAGE_COST of the shipped tables

    struct Case {
        int cash;
        bool bought;
        int presses; // presses of OK in one frame
    };
    for (Case c : {Case{price - 1, false, 1}, Case{2 * price, true, 2}, Case{price, true, 1}}) {
        SCOPED_TRACE("cash " + std::to_string(c.cash) + ", presses " + std::to_string(c.presses));
        SetDay(1, {S::played, S::played, S::played, S::locked, S::locked});
        LXUser::SetCash(c.cash);
        PopupStageSelect* popup = OpenSelect();
        TapStage(Row(*popup, 1), 3);
        auto* unlock = dynamic_cast<PopupUnlockStage*>(PopupManager::GetCurrentPopup());
        ASSERT_NE(unlock, nullptr);
        EXPECT_EQ(unlock->_cost, price);
        EXPECT_EQ(unlock->m_Label_BtnOK->text(), std::to_string(price));
        EXPECT_EQ(unlock->m_Title->text(), "Unlock Stage");
        for (int i = 0; i < c.presses; ++i)
            unlock->OnOk();
        Frames(30);
        // One stage, one charge, however often OK is pressed before the offer closes.
        EXPECT_EQ(LXUser::Cash(), c.bought ? c.cash - price : c.cash);
        EXPECT_EQ(LXUser::GetPlayMap(1, 3), c.bought ? S::paid : S::locked);
        if (!c.bought) {
            // The coin shop opens over the offer, which stays; nothing was charged.
            EXPECT_EQ(PopupManager::PopupStack(),
                      (std::vector<std::string>{"PopupStageSelect", "PopupUnlockStage",
                                                "PopupCashShop"}));
            PopupManager::GetCurrentPopup()->OnClose();
            Frames(30);
            EXPECT_EQ(PopupManager::GetCurrentPopup(), unlock);
            unlock->OnClose();
            Frames(30);
            EXPECT_FALSE(unlock->node()->activeInHierarchy());
            PopupManager::HidePopup();
            Frames(30);
            continue;
        }
        // The bought stage shows its caption at once and plays as a first play.
        EXPECT_EQ(PopupManager::PopupStack(), (std::vector<std::string>{"PopupStageSelect"}));
        StageSelectCell& row = Row(*popup, 1);
        EXPECT_EQ(LookOf(row, 3), Open("2-4"));
        EXPECT_EQ(LookOf(row, 4), kLocked);
        if (c.presses > 1) {
            PopupManager::HidePopup();
            Frames(30);
            continue;
        }
        TapStage(row, 3);
        EXPECT_TRUE(PopupManager::PopupStack().empty());
    }
}

TEST_F(StageSelectTest, DaysTheRecordDoesNotHoldShowLockedAndTapToNothing) {
    // A record whose stage map is shorter than the calendar, and a day past its end.
    UserData record = UserData::Blank();
    for (auto& map : record.ply_map)
        map.assign(3, int32_t(S::played));
    record.l_ply_day = 4;
    record.message_list.emplace();
    ASSERT_TRUE(record.SaveToLocal());
    Start();
    ASSERT_EQ(LXUser::LastPlayDay(), 4);

    PopupStageSelect* popup = OpenSelect();
    ASSERT_EQ(popup->listCnt(), 5);
    StageSelectCell& row = Row(*popup, 4);
    for (int s = 0; s < 5; ++s)
        EXPECT_EQ(LookOf(row, s), kLocked) << "stage " << s;
    EXPECT_FALSE(LogsWith("error: status : index 4, i 0, 5").empty());
    TapStage(row, 2);
    EXPECT_EQ(PopupManager::PopupStack(), std::vector<std::string>{"PopupStageSelect"});
    EXPECT_FALSE(LogsWith("error: status : 4-2 : 5").empty());
    // The rows of the days it holds are unchanged by the missing ones.
    EXPECT_EQ(LookOf(Row(*popup, 2), 0), Cleared("3-1"));
}

// Under a star, a lock or on a stage still to come the caption is off, and the stage number
// shows on its own; a stage still to come shows what it is.
TEST_F(StageSelectTest, EveryStageShowsItsNumberAndStagesToComeShowTheirMark) {
    Start();
    LXUser::SetLastPlayDay(8);
    LXUser::SetTodayPlayCount(2);
    SetDay(0, {S::mission_succes, S::played, S::played, S::paid, S::locked});
    SetDay(8, {S::played, S::mission_succes, S::not_played, S::locked, S::locked});
    PopupStageSelect* popup = OpenSelect();
    ASSERT_NE(popup, nullptr);
    for (int day : {0, 8}) {
        StageSelectCell& row = Row(*popup, day);
        for (int s = 0; s < 5; ++s) {
            SCOPED_TRACE("day " + std::to_string(day) + " stage " + std::to_string(s));
            std::string number = std::to_string(day + 1) + "-" + std::to_string(s + 1);
            Text* caption = row.m_LabelStg[size_t(s)];
            Text* label = row.m_LabelNum[size_t(s)];
            EXPECT_NE(caption->enabled(), label->enabled()) << "the number shows once";
            EXPECT_EQ((caption->enabled() ? caption : label)->text(), number);
            EXPECT_EQ(row.m_IcFuture[size_t(s)]->enabled(), !row.m_IcEnable[size_t(s)]->enabled());
        }
    }
    EXPECT_TRUE(Row(*popup, 8).m_IcFuture[3]->enabled()); // today's stage 4 opens later
    EXPECT_EQ(popup->m_Legend.size(), 4u);
    for (Text* legend : popup->m_Legend)
        EXPECT_EQ(legend->text().find("STAGE_SELECT_"), std::string::npos) << legend->text();
}

// The wheel scrolls the list it is turned over, by the units it brings, within the list's
// ends; over the dim around the dialog it does nothing.
TEST_F(StageSelectTest, TheMouseWheelScrollsTheListUnderIt) {
    Start();
    LXUser::SetLastPlayDay(99);
    PopupStageSelect* popup = OpenSelect();
    ASSERT_NE(popup, nullptr);
    ScrollList* list = popup->mScrollView;
    list->SetScrollOffset(1000);
    Vec2 over = list->node()->ScreenCenter();
    engine->Wheel(over, 80);
    Frames(1);
    EXPECT_FLOAT_EQ(list->scrollOffset(), 1080);
    engine->Wheel(over, -160);
    Frames(1);
    EXPECT_FLOAT_EQ(list->scrollOffset(), 920);
    engine->Wheel(over, -1e6f);
    Frames(1);
    EXPECT_FLOAT_EQ(list->scrollOffset(), 0);
    engine->Wheel({360, 1260}, 80); // the dim below the panel
    Frames(1);
    EXPECT_FLOAT_EQ(list->scrollOffset(), 0);
}

TEST_F(StageSelectTest, ScrollingReusesTheSameFewRowsForFiveHundredDays) {
    Start();
    LXUser::SetLastPlayDay(499);
    PopupStageSelect* popup = OpenSelect();
    ASSERT_EQ(popup->listCnt(), 500);
    int rows = popup->mScrollView->createdRowCount();
    EXPECT_LE(rows, 8);
    for (int day : {0, 137, 250, 499})
        EXPECT_EQ(Row(*popup, day).m_Label->text(), "Day " + std::to_string(day + 1));
    EXPECT_EQ(popup->mScrollView->createdRowCount(), rows);
}

} // namespace
