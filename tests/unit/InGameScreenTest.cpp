// The in-game screen as the game builds it: the first scene with its in-game canvas, opened on
// a level file, driven through the header's and the balloons' operations.

#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "EngineFixture.h"
#include "app/AppCommon.h"
#include "app/PopupAlert.h"
#include "app/PopupManager.h"
#include "ingame/LevelViewer.h"
#include "ingame/PlayData.h"
#include "ingame/UIController.h"
#include "ingame/WordBalloon.h"
#include "ingame/WordContainer.h"
#include "kestrel/ExtensionMethod.h"
#include "platform/Animator.h"
#include "platform/Image.h"
#include "platform/Inspector.h"
#include "platform/Scene.h"
#include "platform/Text.h"
#include "platform/core/EngineClasses.h"
#include "platform/text/FontLibrary.h"
#include "platform/text/SdlTextMeasurer.h"
#include "player/LXUser.h"
#include "puzzle/Board.h"
#include "puzzle/GameManager.h"
#include "shell/GameClasses.h"

using namespace Platform;
using InGame::PlayData;
using InGame::UIController;
using InGame::WordBalloon;
using InGame::WordContainer;

namespace {

// Each test gets a freshly loaded scene and player record, then calls Open to put a level on
// screen before it reaches for Header() or Balloons(). The screen is driven mostly through static
// UIController calls, and the results are read from the fields of the live components, so a test
// sees what those calls did to the real scene.
class InGameScreenTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        // Balloon words are fitted to their balloons, which needs the real text measure.
        engine->SetTextMeasurer(
            std::make_unique<Sdl::SdlTextMeasurer>(Sdl::FontLibrary::ForResources()));
        // The record is reached through static calls and is not owned by the fixture, so it is
        // dropped both before the scene starts and after the test. Otherwise hints or cash set by
        // one test could carry over into the next.
        LXUser::Unload();
        // Both registrations come before Scene::Load, because the scene is built from components
        // of these classes.
        RegisterEngineClasses();
        RegisterGameClasses();
        std::vector<SceneError> errors;
        // Only the first load error is reported. The empty check matters because front() on an
        // empty vector is undefined.
        ASSERT_TRUE(Scene::Load("scenes/Game", errors))
            << (errors.empty() ? "" : errors.front().ToString());
        Frames(5); // start-up loads the tables and the record
    }
    void TearDown() override {
        LXUser::Unload();
        EngineFixture::TearDown();
    }

    // A failed ASSERT leaves only this helper, not the calling test. The singleton is checked here
    // because Header() dereferences it without a check of its own.
    void Open(const std::string& level, int size) {
        ASSERT_TRUE(InGame::LevelViewer::Open(level, size));
        Frames(2);
        ASSERT_TRUE(UIController::singleton);
    }
    UIController& Header() { return *UIController::singleton; }
    // Valid only after Open, and only while the manager's word list really is a WordContainer: the
    // cast yields null for another type, and the result is dereferenced at once.
    WordContainer& Balloons() {
        auto* manager = Vellum::WordSearch::GameManager::Instance();
        return *dynamic_cast<WordContainer*>(manager->wordList);
    }
    // Fills in the words alone, with no placements. That is enough for WordContainer::Setup and
    // lets a test choose exact word counts and lengths without a level file.
    static Vellum::WordSearch::Board BoardOf(std::vector<std::u16string> words) {
        Vellum::WordSearch::Board board;
        board.words = std::move(words);
        return board;
    }
};

TEST_F(InGameScreenTest, AnswerCounterAndItsBar) {
    Open("text/fixture/level_en/level_8x8_1", 8);
    struct Case {
        const char* name;
        int cur, total;
        const char* text;
        float width;
        bool effect;
    };
    // The full bar is 120 wide and takes the found share: 3 of 9 gives 120 * 3 / 9 = 40. A total
    // of zero must give width 0 rather than a division by zero. The order counts too: the last
    // case follows "all found", so it also proves that a running effect is switched off again.
    for (const Case& c :
         {Case{"none found", 0, 9, "0/9", 0, false}, Case{"a third", 3, 9, "3/9", 40, true},
          Case{"all found", 9, 9, "9/9", 120, true},
          Case{"a board without words", 0, 0, "0/0", 0, false}}) {
        UIController::SetAnswerCnt(c.cur, c.total);
        EXPECT_EQ(Header().m_AnswerCnt->text(), c.text) << c.name;
        EXPECT_EQ(Header().m_AnswerGauge->sizeDelta, (Vec2{c.width, 6})) << c.name;
        EXPECT_EQ(Header().m_MissionFx->enabled(), c.effect) << c.name;
        if (c.effect) {
            EXPECT_EQ(Header().m_MissionFx->currentState(), "fx_clear") << c.name;
        }
    }
}

TEST_F(InGameScreenTest, HintCountAndCoinCounter) {
    Open("text/fixture/level_en/level_8x8_1", 8);
    // With no hints left the add mark replaces the number, so the count is an empty text and not
    // "0".
    LXUser::SetHint(0);
    UIController::RefreshText();
    EXPECT_TRUE(Header().m_HintAdd->enabled());
    EXPECT_EQ(Header().m_HintCount->text(), "");
    LXUser::SetHint(1234);
    UIController::RefreshText();
    EXPECT_FALSE(Header().m_HintAdd->enabled());
    EXPECT_EQ(Header().m_HintCount->text(), "1,234");

    // The coin effect plays once per change of the stage's coins, not on every refresh.
    PlayData::getCash = 1500;
    UIController::RefreshText();
    EXPECT_TRUE(Header().m_CoinFx->enabled());
    EXPECT_EQ(Header().m_GetCoin->text(), "+1,500");
    Frames(3);
    // The stage's coins are still 1500, so this refresh finds no change: the effect is off while
    // the text keeps its amount.
    UIController::RefreshText();
    EXPECT_FALSE(Header().m_CoinFx->enabled());
    EXPECT_EQ(Header().m_GetCoin->text(), "+1,500");
}

TEST_F(InGameScreenTest, MissionTimerRestartsAndExpires) {
    Open("text/fixture/level_en/level_8x8_1", 8);
    int first = 0, second = 0;
    UIController::StartTimer([&] { ++first; }, 60);
    EXPECT_EQ(Header().m_MissionGauge->sizeDelta, (Vec2{315, 30}));
    // Half of the first run is used up, so a restart that merely kept the remaining time would
    // show a gauge narrower than 315.
    Seconds(30);
    UIController::StartTimer([&] { ++second; }, 60); // from full again; the first never ends
    EXPECT_EQ(Header().m_MissionGauge->sizeDelta, (Vec2{315, 30}));
    // This is 89.9 seconds after the first start. A first timer still running would have ended at
    // 60, which the check on its counter below would reveal.
    Seconds(59.9);
    EXPECT_EQ(second, 0);
    // Crosses the end of the second run, at 60.1 seconds. Expiry calls the callback once, hides
    // the timer and empties the gauge.
    Seconds(0.2);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
    EXPECT_FALSE(Header().m_MissionTimer->activeSelf());
    EXPECT_EQ(Header().m_MissionGauge->sizeDelta, (Vec2{0, 0}));

    // No time at all: the mission fails at once, and only once, also past a quit question.
    int none = 0;
    // No frame passes between this call and the check, so the callback has to run inside
    // StartTimer itself.
    UIController::StartTimer([&] { ++none; }, 0);
    EXPECT_EQ(none, 1);
    EXPECT_FALSE(Header().m_MissionTimer->activeSelf());
    // Opening and closing the quit question must not revive the expired timer, so another second
    // is played before counting again.
    Header().OnExit();
    MetaGame::PopupManager::GetCurrentPopup()->OnClose();
    Seconds(1);
    EXPECT_EQ(none, 1);
}

TEST_F(InGameScreenTest, StageSetsBoardBackgroundAndShortName) {
    Open("text/fixture/level_en/level_8x8_1", 8);
    struct Case {
        int size;
        int shown; // index into m_Boards, -1 for none
    };
    // Even sizes from 4 to 12 map to index (size - 4) / 2, so 10 shows background 3. Size 5 has no
    // background, and coming after 12 it also proves that the previous one is hidden.
    for (const Case& c :
         {Case{4, 0}, Case{6, 1}, Case{8, 2}, Case{10, 3}, Case{12, 4}, Case{5, -1}}) {
        // The level name stays the same for every size, so the background can follow only from the
        // size argument.
        UIController::SetStage(UIController::EBASE_CNT(c.size), "text/level_en/level_8x8_3", 0);
        for (int i = 0; i < 5; ++i)
            EXPECT_EQ(Header().m_Boards[size_t(i)]->activeSelf(), i == c.shown)
                << "size " << c.size << ", background " << i;
    }
    // The name is read through the inspector, which hands back a callable, or null if nothing is
    // registered under that name. The expected text drops the leading "text/" and shortens "level"
    // to "lv" in both the folder and the file name.
    auto* shortName = Inspector::FindStatic("InGame.UIController._stageFileName");
    ASSERT_TRUE(shortName);
    EXPECT_EQ((*shortName)(), "lv_en/lv_8x8_3");
    EXPECT_FALSE(UIController::HintMode());
    EXPECT_FALSE(Header().m_MissionTimer->activeSelf());
}

TEST_F(InGameScreenTest, FewerWordsThanBalloonsAndNoCoin) {
    Open("text/fixture/level_en/level_8x8_1", 8);
    WordContainer& list = Balloons();
    ASSERT_EQ(list._balloons.size(), 5u);
    // The stage's coins are static and may still hold another test's amount, so they are cleared
    // before anything is compared with 0.
    PlayData::getCash = 0;
    // Three words fit into five balloons, so none is left over in _answerList and balloons 3 and 4
    // have no text.
    list.Setup(BoardOf({u"TREE", u"HOUSE", u"SKY"}), false);
    EXPECT_TRUE(list._answerList.empty());
    for (size_t i = 0; i < list._balloons.size(); ++i) {
        WordBalloon& b = *list._balloons[i];
        EXPECT_EQ(b.Text().has_value(), i < 3) << "balloon " << i;
        EXPECT_FALSE(b._bgCoinT->activeSelf()) << "balloon " << i;
        EXPECT_EQ(b.Coin(), 0) << "balloon " << i;
    }
    // Four characters take the medium balloon, five the large one.
    EXPECT_TRUE(list._balloons[0]->_bgM->enabled());
    EXPECT_FALSE(list._balloons[0]->_bgL->enabled());
    EXPECT_TRUE(list._balloons[1]->_bgL->enabled());
    EXPECT_TRUE(list._balloons[1]->_textL->enabled());
    EXPECT_FALSE(list._balloons[1]->_textM->enabled());

    list.SetWordFound(u"HOUSE");
    list.SetWordFound(u"MOON"); // shown by no balloon
    EXPECT_EQ(PlayData::getCash, 0);
    // No word is waiting, so the balloon of the found word stays empty, and the other words keep
    // their places.
    EXPECT_FALSE(list._balloons[1]->Text());
    EXPECT_EQ(*list._balloons[0]->Text(), u"TREE");
}

TEST_F(InGameScreenTest, CoinBalloonPaysItsLettersWithTheLargeBadge) {
    Open("text/fixture/level_en/level_8x8_1", 8);
    WordContainer& list = Balloons();
    // With a single word the coin can only go on balloon 0.
    PlayData::getCash = 0;
    list.Setup(BoardOf({u"GARDEN"}), true);
    WordBalloon& b = *list._balloons[0];
    EXPECT_TRUE(b.IsCoin());
    // A coin balloon is worth one coin per letter: GARDEN has six, hence the badge "+6" and the
    // payment of 6 below.
    EXPECT_EQ(b.Coin(), 6);
    EXPECT_TRUE(b._bgCoinL->enabled());
    EXPECT_FALSE(b._bgL->enabled());
    EXPECT_TRUE(b._bgCoinT->activeSelf());
    // The small and large balloons share one badge, which has to move to the position kept for the
    // large coin background.
    EXPECT_EQ(b._bgCoinT->anchoredPosition, b._bgCoinL_pos);
    EXPECT_EQ(b._textCoin->text(), "+6");
    list.SetWordFound(u"GARDEN");
    // The coins are credited as soon as the word is found, before the flying coin arrives.
    EXPECT_EQ(PlayData::getCash, 6);
    EXPECT_TRUE(b._fxCoinT->activeSelf()); // the coin flies to the counter
    // Long enough for the flight to finish, after which the effect must switch itself off.
    Frames(70);
    EXPECT_FALSE(b._fxCoinT->activeSelf());
}

TEST_F(InGameScreenTest, LongWordsFitTheirBalloon) {
    Open("text/fixture/level_en/level_8x8_1", 8);
    WordContainer& list = Balloons();
    // Wide Latin letters, Japanese and Korean test the fitting with different glyph widths. MMMM,
    // with four characters, lands in the medium balloon and the others in the large one.
    list.Setup(BoardOf({u"WWWWWWWWWWWW", u"MMMM", u"ゆきだるまつくろう", u"아이스크림케이크"}),
               false);
    Frames(1);
    for (WordBalloon* b : list._balloons) {
        if (!b->Text()) continue;
        // The same length limit that picks the balloon picks the label, so the visible text is the
        // one measured.
        Text* label = b->Text()->size() <= WordBalloon::kMediumMaxLength ? b->_textM : b->_textL;
        // The width wanted at the label's current font size must not exceed its box.
        EXPECT_LE(label->PreferredSize().x, label->node()->sizeDelta.x)
            << label->text() << " at " << label->fontSize;
    }
}

// The purchase popup is not part of the game yet: a copy of the alert stands in for it, as the
// popup manager finds popups by name.
TEST_F(InGameScreenTest, HintPurchaseChargesOnlyWhatThePlayerCanPay) {
    using MetaGame::PopupManager;
    Open("text/fixture/level_en/level_8x8_1", 8);
    Node* alertNode = PopupManager::GetPopup("PopupAlert")->node();
    Node* buyNode = alertNode->parent()->AddChild(Scene::Clone(*alertNode));
    buyNode->SetName("PopupBuyItem");
    auto* buy = buyNode->GetComponent<MetaGame::PopupAlert>();
    // The manager keeps popups and their names in two lists, so the copy needs an entry in both to
    // be found.
    PopupManager::singleton->m_PopupList.push_back(buy);
    PopupManager::singleton->m_PopupNameList.push_back("PopupBuyItem");
    Seconds(2.5); // past the hint button's rest after start-up

    // With no hints left, OnHint offers the purchase instead of marking a word.
    LXUser::SetHint(0);
    LXUser::SetCash(100); // a purchase costs 30 and brings 3
    Header().OnHint();
    ASSERT_EQ(PopupManager::PopupStack(), std::vector<std::string>{"PopupBuyItem"});
    buy->OnOk();
    EXPECT_EQ(LXUser::Cash(), 70);
    EXPECT_EQ(LXUser::Hint(), 3);
    EXPECT_EQ(Header().m_HintCount->text(), "3");
    EXPECT_FALSE(UIController::HintMode()); // buying uses no hint

    LXUser::SetHint(0);
    // One coin short of the price of 30: confirming must leave both cash and hints untouched.
    LXUser::SetCash(29);
    // The first press made the hint button rest again, so the second has to wait it out.
    Seconds(2.5);
    Header().OnHint();
    ASSERT_EQ(PopupManager::GetCurrentPopup(), buy);
    buy->OnOk();
    EXPECT_EQ(LXUser::Cash(), 29);
    EXPECT_EQ(LXUser::Hint(), 0);
}

} // namespace
