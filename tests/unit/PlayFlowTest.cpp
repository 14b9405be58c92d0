// The play flow on the real first scene: the post's mode for each state of today's play, what a
// stage end writes into the record, and an unreadable level that charges and counts nothing.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "CaseName.h"
#include "TestEngine.h"
#include "app/PopupAlert.h"
#include "app/PopupManager.h"
#include "ingame/UIController.h"
#include "ingame/WordBalloon.h"
#include "ingame/WordContainer.h"
#include "meta/PopupStageClear.h"
#include "meta/UIController.h"
#include "platform/Image.h"
#include "platform/Node.h"
#include "platform/Scene.h"
#include "platform/Text.h"
#include "platform/core/EngineClasses.h"
#include "player/LXUser.h"
#include "puzzle/GameManager.h"
#include "shell/GameClasses.h"

using namespace Platform;
using MetaGame::UIController;
using EPOST = UIController::EPOST_STATUS;
namespace fs = std::filesystem;

namespace {

// Fixture for tests that run the first scene on real or trimmed resources. A test that leaves
// files out calls UseBuiltResourcesWithout before StartGame, because the scene loads and play
// begins on whatever resources are in place by then. After that the tests drive UIController
// directly and read the outcome from LXUser, the scene's nodes and the log.
class PlayFlowTest : public DataTest {
protected:
    // The built resources, less the files named.
    void UseBuiltResourcesWithout(const std::vector<std::string>& left) {
        UseOwnResources();
        const fs::path built = FINDLET_TEST_RESOURCES_DIR;
        // The walk gives a folder before its contents, so each parent exists by the time a link is
        // made in it. Files are linked, not copied. A name in left must equal the path relative to
        // the built folder, ending included ("text/level_en/level_4x4_1.json"); one that matches
        // nothing leaves every file in place without a word.
        for (auto& entry : fs::recursive_directory_iterator(built)) {
            fs::path rel = fs::relative(entry.path(), built);
            if (entry.is_directory())
                fs::create_directories(fs::path(ownResources) / rel);
            else if (std::find(left.begin(), left.end(), rel.string()) == left.end())
                fs::create_symlink(entry.path(), fs::path(ownResources) / rel);
        }
    }

    void StartGame() {
        RegisterEngineClasses();
        RegisterGameClasses();
        std::vector<SceneError> errors;
        ASSERT_NE(Scene::Load("scenes/Game", errors), nullptr);
        Frames(3);
        // The tests compare English texts and leave out files of level_en, so the language is
        // fixed here and not left to the device.
        App::AppCommon::SetLanguage(App::AppCommon::ELanguage::En);
        ASSERT_NE(UIController::singleton, nullptr);
        ASSERT_TRUE(LXUser::IsInitialize());
    }

    // An index past the end counts as not shown, so a list that is too short fails a check that
    // expects true but passes one that expects false.
    static bool Shown(const std::vector<Node*>& nodes, size_t i) {
        return i < nodes.size() && nodes[i]->activeInHierarchy();
    }
};

TEST_F(PlayFlowTest, AnUnreadableLevelReturnsToTheTitleWithNothingCounted) {
    UseBuiltResourcesWithout({"text/level_en/level_4x4_1.json"});
    StartGame();
    // Read before the press, so the test holds whatever amount a new record starts with.
    int32_t cash = LXUser::Cash();
    UIController::singleton->OnPlay();
    Frames(2);

    EXPECT_TRUE(UIController::singleton->m_Title->activeInHierarchy());
    EXPECT_FALSE(UIController::singleton->m_IngameCanvas->activeInHierarchy());
    auto* alert = dynamic_cast<MetaGame::PopupAlert*>(
        MetaGame::PopupManager::GetPopup<MetaGame::PopupAlert>());
    ASSERT_NE(alert, nullptr);
    EXPECT_TRUE(alert->node()->activeInHierarchy());
    EXPECT_NE(alert->m_Contents->text().find("could not be opened"), std::string::npos);
    EXPECT_EQ(LXUser::TodayPlayCount(), 0);
    EXPECT_EQ(LXUser::PlayCount(), 0);
    EXPECT_EQ(LXUser::Cash(), cash);
    // MinValue means no play has been stamped yet: the failed start must leave no time behind,
    // just as it leaves both counts at 0.
    EXPECT_EQ(LXUser::LastPlayTime(), DateTime::MinValue());
    EXPECT_EQ(LogsWith("level_4x4_1: no such level file").size(), 1u);
}

TEST_F(PlayFlowTest, APaidContinueToAnUnreadableLevelChargesNothing) {
    // Stage 3 of day index 2 cleared: the continue leads to stage 4, 12x12_3.
    UseBuiltResourcesWithout({"text/level_en/level_12x12_3.json"});
    StartGame();
    LXUser::SetLastPlayDay(2);
    LXUser::SetPlayCount(12);
    LXUser::SetCash(500);
    auto* clear = MetaGame::PopupManager::ShowPopup<MetaGame::PopupStageClear>();
    ASSERT_NE(clear, nullptr);
    clear->SetDayStage(2, 3);
    clear->SetReward(0, 0);
    clear->SetCost(50);
    Frames(1);
    // Taken after the popup is set up, so the later comparison measures the press alone.
    const int32_t paidPlayCount = LXUser::PaidPlayCount();
    clear->OnRight();
    Seconds(1);

    EXPECT_EQ(LogsWith("level_12x12_3: no such level file").size(), 1u);
    EXPECT_TRUE(UIController::singleton->m_Title->activeInHierarchy());
    // With a cost of 50, a charge that was not held back would leave 450.
    EXPECT_EQ(LXUser::Cash(), 500);
    EXPECT_EQ(LXUser::PaidPlayCount(), paidPlayCount);
    EXPECT_NE(LXUser::GetPlayMap(2, 4), StageStatus::paid);
}

// Nothing sets today's flags during play; the ones carried over from an earlier version still
// reach the play of their slot, and the next day clears them.
class TodaysFlagsTest : public PlayFlowTest, public ::testing::WithParamInterface<bool> {};

TEST_P(TodaysFlagsTest, DecideTheMissionTimerAndTheCoinBalloonOfTheirSlot) {
    const bool done = GetParam();
    StartGame();
    // Index 1 is the slot that the OnPlay below reaches. With the flags false the mission timer
    // and a coin balloon must show; with them true neither may.
    LXUser::SetMission(1, done);
    LXUser::SetBonusCoin(1, done);
    UIController::singleton->OnPlay();
    Frames(2);
    auto* header = InGame::UIController::singleton;
    ASSERT_NE(header, nullptr);
    EXPECT_EQ(header->m_MissionTimer->activeInHierarchy(), !done);
    auto* manager = Vellum::WordSearch::GameManager::Instance();
    auto* balloons = dynamic_cast<InGame::WordContainer*>(manager->wordList);
    ASSERT_NE(balloons, nullptr);
    bool coinShown = false;
    // One coin balloon anywhere in the list is enough; which word carries it is not checked.
    for (auto* balloon : balloons->_balloons)
        coinShown = coinShown || balloon->IsCoin();
    EXPECT_EQ(coinShown, !done);

    // Setting today's count to 0 is what clears the flags. This tells something only in the Done
    // case, since in the other they were false already.
    LXUser::SetTodayPlayCount(0);
    EXPECT_FALSE(LXUser::Mission(1));
    EXPECT_FALSE(LXUser::BonusCoin(1));
}

INSTANTIATE_TEST_SUITE_P(Flags, TodaysFlagsTest, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Done" : "NotYet"; });

// One state of the player's record and the look the post must take from it. The name holds spaces,
// which googletest does not accept in a test name, so the suite goes through NameOfCase.
struct PostCase {
    const char* name;
    int lastPlayDay;
    int todayPlayCount;
    int playCount;
    int paidPlayCount;
    EPOST post;
    bool bonusMark;
};

class PostModeTest : public PlayFlowTest, public ::testing::WithParamInterface<PostCase> {};

TEST_P(PostModeTest, ShowsTheLookOfTodaysPlay) {
    StartGame();
    const PostCase& c = GetParam();
    // Played an hour ago, so no new day starts under the test.
    LXUser::SetLastPlayTime(clock->now.AddHours(-1));
    LXUser::SetLastPlayDay(c.lastPlayDay);
    LXUser::SetTodayPlayCount(c.todayPlayCount);
    LXUser::SetPlayCount(c.playCount);
    LXUser::SetPaidPlayCount(c.paidPlayCount);
    // The setters above change only the record; the post's mode is looked at after this call has
    // worked it out again.
    UIController::Refresh();
    auto& ui = *UIController::singleton;

    EXPECT_EQ(UIController::postStatus, c.post);
    // The three looks are checked both ways, so a case fails when its own image is missing and
    // also when another look's image stays on.
    EXPECT_EQ(Shown(ui.m_PostOnImgs, 0), c.post == EPOST::New);
    EXPECT_EQ(Shown(ui.m_PostOn2Imgs, 0), c.post == EPOST::Played);
    bool resting = c.post == EPOST::CountDown || c.post == EPOST::CommingSoon;
    EXPECT_EQ(Shown(ui.m_PostOffImgs, 0), resting);
    // No next day to skip to once every day is played.
    EXPECT_EQ(Shown(ui.m_PostOffImgs, 1), c.post == EPOST::CountDown);
    // The case ends here, so its bonusMark and the replay slots below are not compared.
    if (c.post == EPOST::CommingSoon) {
        EXPECT_EQ(ui.m_RemaindTime->text(), "New puzzles\ncoming soon!");
        return;
    }
    EXPECT_EQ(ui.m_BonusStgMark->enabled(), c.bonusMark);
    // Each of the day's five slots shows either its replay label or its button: with 3 played,
    // labels 0 to 2 and buttons 3 and 4.
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(ui.m_ReplayLabels[i]->activeInHierarchy(), i < c.todayPlayCount) << i;
        EXPECT_EQ(ui.m_ReplayOnbuttons[i]->activeInHierarchy(), i >= c.todayPlayCount) << i;
    }
    if (c.post == EPOST::CountDown) {
        // The clock moves before the frames run, so that the next tick already reads the new time.
        clock->now = clock->now.AddSeconds(1);
        Seconds(1.1); // the routine's next tick: 13 h less a second to 23:00
        EXPECT_EQ(ui.m_RemaindTime->text(), "12:59:59");
    }
}

// In the third and fourth cases 13 plays are two days of five and today's three. They differ only
// in the paid count: 10 paid leaves the player waiting, 13 paid opens the next stage.
INSTANTIATE_TEST_SUITE_P(
    Modes, PostModeTest,
    ::testing::Values(PostCase{"new day", 0, 0, 0, 0, EPOST::New, false},
                      PostCase{"one stage played", 0, 1, 1, 0, EPOST::Played, false},
                      PostCase{"free stages done", 2, 3, 13, 10, EPOST::CountDown, true},
                      PostCase{"just paid to continue", 2, 3, 13, 13, EPOST::Played, true},
                      PostCase{"every day played", 500, 2, 2500, 0, EPOST::CommingSoon, false}),
    NameOfCase<PostCase>);

TEST_F(PlayFlowTest, AMissionRewardIsOneInboxMessageAndAReplayAddsNoSecond) {
    StartGame();
    LXUser::SetLastPlayTime(clock->now); // as the stage's start stamps it
    // Only the difference counts, as the inbox may already hold other messages.
    size_t before = LXUser::Messages().Count();
    UIController::OnPlayEnd(true, 0, 1);
    // The id carries the day and stage indexes from zero, while the text counts both from one: day
    // 0, stage 1 reads "1-2".
    const auto* message = LXUser::Messages().Find("m_0_1");
    ASSERT_NE(message, nullptr);
    EXPECT_EQ(message->msg, "1-2 Mission reward");
    EXPECT_EQ(message->type, 8);
    EXPECT_EQ(message->expire_day, 7);
    EXPECT_EQ(message->accept, "Collect");
    EXPECT_EQ(LXUser::GetPlayMap(0, 1), StageStatus::mission_succes);
    EXPECT_EQ(LXUser::TodayPlayCount(), 1);
    EXPECT_EQ(LXUser::PlayCount(), 1);

    UIController::OnRePlayEnd(true, 0, 1);
    UIController::OnRePlayEnd(false, 0, 1); // never lowers the status
    EXPECT_EQ(LXUser::Messages().Count(), before + 1);
    EXPECT_EQ(LXUser::GetPlayMap(0, 1), StageStatus::mission_succes);
    EXPECT_EQ(LXUser::TodayPlayCount(), 1); // replays count nothing

    // A day has stages 0 to 4, so stage 7 must be logged as an error and add no message.
    UIController::OnPlayEnd(true, 0, 7);
    EXPECT_EQ(LogsWith("[MetaGame.UIController.OnPlayEnd()] CRITICAL_ERROR").size(), 1u);
    EXPECT_EQ(LXUser::Messages().Count(), before + 1);
}

TEST_F(PlayFlowTest, ASecondPlayPressInTheSameFrameDoesNotRestartTheStage) {
    StartGame();
    auto& ui = *UIController::singleton;
    ui.OnPlay();
    auto* manager = Vellum::WordSearch::GameManager::Instance();
    ASSERT_NE(manager, nullptr);
    ASSERT_TRUE(manager->ActiveBoard);
    std::u16string first = manager->ActiveBoard->wordPlacements[0].Letters();
    // A found word gives the board something to lose: a restarted stage would have no found words,
    // where the check below wants 1. No frame runs between the presses, so the board must be ready
    // as soon as OnPlay returns.
    ASSERT_TRUE(manager->OnWordSelected(first));
    ui.OnPlay();
    ui.OnPlayAds();
    EXPECT_EQ(manager->ActiveBoard->foundWords.size(), 1u);
    EXPECT_TRUE(ui.m_IngameCanvas->activeInHierarchy());
}

TEST_F(PlayFlowTest, StageNamesAndLevelPaths) {
    int size = 0;
    // The size comes back through the last argument, and reusing the variable shows that each call
    // writes it. The number after the underscore is not the day's number: day index 3 gives 4x4_3.
    EXPECT_EQ(UIController::GetStageName(1, 2, size), "8x8_1");
    EXPECT_EQ(size, 8);
    EXPECT_EQ(UIController::GetStageName(3, 0, size), "4x4_3");
    EXPECT_EQ(size, 4);
    // The desktop build is made for the global market.
    EXPECT_EQ(UIController::LevelPath("4x4_3"), "text/level_en/level_4x4_3");
}

} // namespace
