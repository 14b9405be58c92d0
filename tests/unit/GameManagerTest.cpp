// One stage end to end on the real grid: judging, bars and their colours, hints, the stage end
// and its timing, and level files that must not start a stage.
#include <algorithm>
#include <gtest/gtest.h>

#include "PuzzleFixture.h"
#include "platform/Image.h"
#include "platform/Text.h"

using Platform::Color;
using Vellum::WordSearch::Position;

namespace {

// C A T X
// D O G Y
// I C E Z
// B U S C
const std::vector<std::string> kRows = {"CATX", "DOGY", "ICEZ", "BUSC"};
// Each entry gives the word, its first row and column, and the row and column step from letter to
// letter; (0, 1) reads to the right. The last column belongs to no word, so drags there are
// rejected.
const std::vector<Placed> kWords = {
    {"CAT", 0, 0, 0, 1}, {"DOG", 1, 0, 0, 1}, {"ICE", 2, 0, 0, 1}, {"BUS", 3, 0, 0, 1}};

// The header and the word list are watched through recorded calls kept as text, such as
// "SetAnswerCnt 0/4". Tests count exact matches or look at the first and last entry, so a change
// in a call's text or order shows up here.
class GameManagerTest : public PuzzleFixture {
protected:
    size_t Count(const std::vector<std::string>& calls, const std::string& call) const {
        return size_t(std::count(calls.begin(), calls.end(), call));
    }
    // Hands the words straight to the judge without a drag. A failed ASSERT leaves only this
    // helper, and the calling test runs on.
    void FindAll() {
        for (auto& w : kWords)
            ASSERT_TRUE(gm->OnWordSelected(Platform::Utf8::ToUtf16(w.word)));
    }
};

// Sizes are looked up, not computed: a size without an entry, such as 5, gives 0. The boards stay
// at 700 or less across: 4 cells of 160 make 640, and 10 of 70 make 700.
TEST_F(GameManagerTest, CellSizeByGridSize) {
    for (auto [size, cell] : {std::pair{4, 160}, {6, 110}, {8, 80}, {10, 70}, {12, 56}, {5, 0}})
        EXPECT_EQ(GameManager::CellSizeFor(size), cell) << size;
}

// The answer is the word as the level lists it, not as it was read, so TAC returns CAT. The
// repeated CAT and the lower-case cat each count as a wrong try.
TEST_F(GameManagerTest, JudgesFromEitherEndAndOnlyOnce) {
    ASSERT_TRUE(Start(Level(kRows, kWords)));
    EXPECT_EQ(gm->OnWordSelected(u"TAC"), u"CAT");
    EXPECT_EQ(gm->OnWordSelected(u"CAT"), std::nullopt); // already found
    EXPECT_EQ(gm->OnWordSelected(u"DOG"), u"DOG");
    EXPECT_EQ(gm->OnWordSelected(u"cat"), std::nullopt); // case matters
    EXPECT_EQ(Count(words.calls, "SetAni 5"), 2u);       // wrong twice
    EXPECT_EQ(Count(words.calls, "SetAni 2"), 2u);       // happy twice
}

TEST_F(GameManagerTest, TheEarliestUnfoundWordMatchesFirst) {
    // GOD comes before DOG: reading DOG finds GOD, backwards.
    ASSERT_TRUE(
        Start(Level({"GODX", "DOGY", "QQQQ", "QQQQ"}, {{"GOD", 0, 0, 0, 1}, {"DOG", 1, 0, 0, 1}})));
    EXPECT_EQ(gm->OnWordSelected(u"DOG"), u"GOD");
    // GOD is out of the running now, so the same letters go on to the next entry, DOG.
    EXPECT_EQ(gm->OnWordSelected(u"DOG"), u"DOG");
}

// The listed word has nine characters but only eight letters on the board. Its space takes no
// cell, neither for the hint nor for the bar, while the found set and the word list keep the name
// with the space.
TEST_F(GameManagerTest, AWordWithASpaceIsFoundByItsLetters) {
    std::vector<std::string> rows(8, "QQQQQQQQ");
    const char* letters = "ICECREAM";
    // Lays the letters on the main diagonal, matching the placement's step of (1, 1).
    for (int i = 0; i < 8; ++i)
        rows[size_t(i)][size_t(i)] = letters[i];
    ASSERT_TRUE(Start(Level(rows, {{"ICE CREAM", 0, 0, 1, 1}}), false, 8));

    gm->HintHighlightWord();
    auto& fx = grid->HintEffects();
    // The grid may hold more effects than the word needs; effect i sits on letter i. Counting the
    // space would put a ninth one off the board.
    ASSERT_GE(fx.size(), 8u);
    for (int i = 0; i < 8; ++i) {
        EXPECT_TRUE(fx[size_t(i)]->activeSelf()) << i;
        Platform::Vec2 at = fx[size_t(i)]->WorldPosition();
        Platform::Vec2 cell = grid->ItemAt({i, i})->node()->WorldPosition();
        EXPECT_NEAR(at.x, cell.x, 0.01) << i;
        EXPECT_NEAR(at.y, cell.y, 0.01) << i;
    }

    Drag({{7, 7}, {3, 3}, {0, 0}}); // read backwards, MAERCECI
    ASSERT_EQ(gm->ActiveBoard->foundWords.count(u"ICE CREAM"), 1u);
    EXPECT_EQ(Count(words.calls, "SetWordFound ICE CREAM"), 1u);
    ASSERT_EQ(grid->highlights.size(), 1u);
    for (int i = 0; i < 8; ++i)
        EXPECT_TRUE(grid->ItemAt({i, i})->IsHighlighted) << i;
    EXPECT_FALSE(grid->ItemAt({0, 1})->IsHighlighted);
}

// Progress stored in the level file is replayed by the start itself: the bar comes from the word's
// placement, with no drag, and the word list is told as well.
TEST_F(GameManagerTest, AWordFoundEarlierIsBarredFromItsPlacementAtSetUp) {
    std::vector<std::string> rows(8, "QQQQQQQQ");
    rows[7] = "ICECREAM";
    rows[0] = "DOGQQQQQ";
    ASSERT_TRUE(Start(Level(rows, {{"DOG", 0, 0, 0, 1}, {"ICE CREAM", 7, 0, 0, 1}},
                            R"("foundWords": ["ICE CREAM"], "letterHintsUsed": ["C"])"),
                      false, 8));
    ASSERT_EQ(grid->highlights.size(), 1u);
    for (int c = 0; c < 8; ++c)
        EXPECT_TRUE(grid->ItemAt({7, c})->IsHighlighted) << c;
    EXPECT_EQ(Count(words.calls, "SetWordFound ICE CREAM"), 1u);
    // A letter hint marks every cell holding the letter: C twice in ICECREAM.
    EXPECT_EQ(grid->highlightLetterPool.InUseCount(), 2u);
}

TEST_F(GameManagerTest, BarsTakeTheColoursInTurnAndRejectionsDoNotAdvance) {
    const Color red{1, 0, 0, 1}, green{0, 1, 0, 1}, blue{0, 0, 1, 1};
    grid->highlightColors = {red, green, blue};
    ASSERT_TRUE(Start(Level(kRows, kWords)));
    // The first colour isn't fixed, so it is read before any drag. Bar i then takes colour (start
    // + i) % 3: from a start of 1 the four bars are green, blue, red and green.
    int start = grid->HighlightColorIndex() % 3;
    Drag({{0, 0}, {0, 2}}); // CAT
    Drag({{0, 3}, {1, 3}}); // XY, rejected
    Drag({{1, 2}, {1, 0}}); // GOD read backwards: DOG
    Drag({{2, 0}, {2, 2}}); // ICE
    Drag({{3, 0}, {3, 2}}); // BUS
    std::vector<Color> palette = {red, green, blue};
    ASSERT_EQ(grid->highlights.size(), 4u);
    for (size_t i = 0; i < 4; ++i)
        EXPECT_EQ(grid->highlights[i]->color, palette[(size_t(start) + i) % 3]) << i;
    // Five drags make four finds and one rejection. Only a find turns the hint mode off.
    EXPECT_EQ(Count(header, "Result fail"), 1u);
    EXPECT_EQ(Count(header, "Result ok"), 4u);
    EXPECT_EQ(Count(header, "HintMode off"), 4u);
}

// A bar is centred between its first and last letter and reaches half a cell beyond each. With
// cells of 160, C and T are 320 apart, so the bar is 480 long plus the extra size.
TEST_F(GameManagerTest, ABarLiesOverItsLetters) {
    grid->letterColor = Color::Black();
    grid->letterHighlightedColor = Color::White();
    ASSERT_TRUE(Start(Level(kRows, kWords)));
    Drag({{0, 0}, {0, 2}});
    ASSERT_EQ(grid->highlights.size(), 1u);
    Platform::Node* bar = grid->highlights[0]->node();
    Platform::Vec2 a = grid->ItemAt({0, 0})->node()->anchoredPosition;
    Platform::Vec2 b = grid->ItemAt({0, 2})->node()->anchoredPosition;
    EXPECT_EQ(bar->anchoredPosition, (a + b) * 0.5f);
    float cell = grid->currentCellSize, extra = grid->ScaledHighlighExtraSize();
    // The bar node is scaled, so its drawn size is sizeDelta times localScale; sizeDelta alone
    // would not match.
    EXPECT_NEAR(bar->sizeDelta.x * bar->localScale.x, (b - a).Length() + cell + extra, 0.01);
    EXPECT_NEAR(bar->sizeDelta.y * bar->localScale.y, cell + extra, 0.01);
    EXPECT_EQ(bar->rotation, 0);

    Drag({{3, 0}, {1, 2}}); // B O T ... up and right: rejected, but the bar was drawn
    Drag({{2, 2}, {0, 0}}); // E O C: diagonal up-left
    // A found word's letters keep their colour when a later selection crosses them.
    EXPECT_EQ(grid->ItemAt({0, 0})->characterText->color, grid->letterHighlightedColor);
    // The O at (1, 1) belongs to DOG, which isn't found, so after the rejected drag it has the
    // plain colour.
    EXPECT_EQ(grid->ItemAt({1, 1})->characterText->color, grid->letterColor);
}

// CAT is already found, so the hint goes to DOG on row 1.
TEST_F(GameManagerTest, HintShowsTheEarliestUnfoundWordUntilItIsFound) {
    ASSERT_TRUE(Start(Level(kRows, kWords)));
    gm->OnWordSelected(u"CAT");
    // A second press shows the same word again; it doesn't move on to ICE.
    for (int press = 0; press < 2; ++press) {
        gm->HintHighlightWord();
        auto& fx = grid->HintEffects();
        for (int c = 0; c < 3; ++c) {
            Platform::Vec2 cell = grid->ItemAt({1, c})->node()->WorldPosition();
            EXPECT_NEAR(fx[size_t(c)]->WorldPosition().x, cell.x, 0.01);
            EXPECT_NEAR(fx[size_t(c)]->WorldPosition().y, cell.y, 0.01);
            EXPECT_TRUE(fx[size_t(c)]->activeSelf());
        }
        // DOG has three letters, so the fourth effect must stay off.
        EXPECT_FALSE(fx[3]->activeSelf());
    }
    // BUS is not the hinted word, yet finding it clears the effects on DOG.
    Drag({{3, 0}, {3, 2}}); // finding any word ends the hint
    for (auto* fx : grid->HintEffects())
        EXPECT_FALSE(fx->activeSelf());
}

// A step of (0, 0) gives the hint no direction to follow, and the word starts and ends on the same
// cell. One effect must still land on (0, 3), with the second one off.
TEST_F(GameManagerTest, AOneLetterHintSitsOnItsCell) {
    ASSERT_TRUE(Start(Level(kRows, {{"X", 0, 3, 0, 0}})));
    gm->HintHighlightWord();
    auto& fx = grid->HintEffects();
    Platform::Vec2 cell = grid->ItemAt({0, 3})->node()->WorldPosition();
    EXPECT_TRUE(fx[0]->activeSelf());
    EXPECT_NEAR(fx[0]->WorldPosition().x, cell.x, 0.01);
    EXPECT_NEAR(fx[0]->WorldPosition().y, cell.y, 0.01);
    EXPECT_FALSE(fx[1]->activeSelf());
}

TEST_F(GameManagerTest, TheFoundWordFloatsUpAndFades) {
    ASSERT_TRUE(Start(Level(kRows, kWords)));
    Drag({{0, 0}, {0, 2}});
    Platform::Node* label = grid->gridOverlayContainer->Find("found_word_floating_text");
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->GetComponent<Platform::Text>()->text(), "CAT");
    float y0 = label->anchoredPosition.y;
    Seconds(0.5);
    // Half a second in, the label is 37.5 higher; the tolerance of 1.5 leaves room for whole
    // frames.
    EXPECT_NEAR(label->anchoredPosition.y, y0 + 37.5, 1.5);
    Seconds(0.6);
    // Looked up by name again, because the label's node is gone by 1.1 seconds and the old pointer
    // must not be used.
    EXPECT_EQ(grid->gridOverlayContainer->Find("found_word_floating_text"), nullptr);
}

// The answer count jumps from 0/4 to 4/4 about a second after the last word, and the end follows a
// second later. The checks fall at 0.95, 1.05, 1.90 and 2.00 seconds, close on either side of both
// moments.
TEST_F(GameManagerTest, TheStageEndsTwoSecondsAfterTheLastWord) {
    ASSERT_TRUE(Start(Level(kRows, kWords)));
    EXPECT_EQ(header.front(), "ResetStageCoins");
    EXPECT_EQ(header.back(), "SetAnswerCnt 0/4");
    EXPECT_EQ(Count(header, "StartTimer 60"), 1u);
    FindAll();
    Seconds(0.95);
    EXPECT_EQ(header.back(), "SetAnswerCnt 0/4");
    Seconds(0.1);
    EXPECT_EQ(header.back(), "SetAnswerCnt 4/4");
    EXPECT_TRUE(ends.empty());
    EXPECT_EQ(gm->OnWordSelected(u"CAT"), std::nullopt); // nothing left to find meanwhile
    Seconds(0.85);
    EXPECT_TRUE(ends.empty());
    Seconds(0.1);
    ASSERT_EQ(ends.size(), 1u);
    EXPECT_TRUE(ends[0].mission);
    EXPECT_EQ(ends[0].day, 2);
    EXPECT_EQ(ends[0].stage, 1);
    // The stage is cleared away along with the report: state, letters and bars are all gone once
    // the callback has run.
    EXPECT_EQ(gm->ActiveGameState, GameManager::GameState::None);
    EXPECT_TRUE(grid->characterItems.empty());
    EXPECT_TRUE(grid->highlights.empty());
    EXPECT_EQ(words.calls.back(), "Clear");
    // The closing animation is set before the list is cleared, so it is the last call but one.
    EXPECT_EQ(words.calls[words.calls.size() - 2], "SetAni 3");
}

// The first stage's end is still pending when the second one starts. It would fall one second into
// the new stage, and the two-second wait goes well past that.
TEST_F(GameManagerTest, ALateStageEndDoesNotEndTheNextStage) {
    ASSERT_TRUE(Start(Level(kRows, kWords)));
    FindAll();
    Seconds(1); // the player leaves and opens the next stage before the end arrives
    ASSERT_TRUE(Start(Level(kRows, kWords)));
    Seconds(2);
    EXPECT_TRUE(ends.empty());
    EXPECT_EQ(gm->ActiveGameState, GameManager::GameState::BoardActive);
    // Counts the lines of the grid, not its cells: 4 for the 16 letters.
    EXPECT_EQ(grid->characterItems.size(), 4u);
    EXPECT_EQ(header.back(), "SetAnswerCnt 0/4");
}

TEST_F(GameManagerTest, AnEarlierStagesTimerDoesNotFailTheNextMission) {
    ASSERT_TRUE(Start(Level(kRows, kWords)));
    // Keeps the first stage's callback aside, so that it can be fired while the second stage is in
    // play.
    auto earlierExpiry = timerExpiry;
    ASSERT_TRUE(Start(Level(kRows, kWords), true)); // mission already done: no timer of its own
    earlierExpiry();
    FindAll();
    Seconds(2.1);
    ASSERT_EQ(ends.size(), 1u);
    EXPECT_TRUE(ends[0].mission);
}

// Running out of time fails the mission but doesn't end the stage: the words can still be found,
// and the end is reported as usual with the mission lost.
TEST_F(GameManagerTest, TheMissionFailsWhenItsTimerRunsOut) {
    ASSERT_TRUE(Start(Level(kRows, kWords)));
    ASSERT_TRUE(timerExpiry);
    timerExpiry();
    FindAll();
    Seconds(2.1);
    ASSERT_EQ(ends.size(), 1u);
    EXPECT_FALSE(ends[0].mission);
}

// With the mission done before, no timer is started, and the end reports it as done again.
TEST_F(GameManagerTest, ACompletedMissionRunsNoTimer) {
    ASSERT_TRUE(Start(Level(kRows, kWords), true));
    EXPECT_EQ(Count(header, "StartTimer 60"), 0u);
    FindAll();
    Seconds(2.1);
    ASSERT_EQ(ends.size(), 1u);
    EXPECT_TRUE(ends[0].mission);
}

// One level file that can't be played. The name becomes part of the test's name, so it may hold
// only letters, digits and underscores; the fault is the end of the expected error line.
struct BrokenFile {
    const char* name;
    std::string text; // empty: no file at all
    const char* fault;
};

class BrokenLevelTest : public GameManagerTest, public ::testing::WithParamInterface<BrokenFile> {};

TEST_P(BrokenLevelTest, StartsNothingAndSaysWhy) {
    // A stage in play first: a broken next level must not leave it playable.
    ASSERT_TRUE(Start(Level(kRows, kWords)));
    // Drops the calls of the good stage, so the check further down shows that the broken start
    // never reached the header.
    header.clear();
    // The good level's file must go first, or the Missing case would still find it.
    std::filesystem::remove(std::filesystem::path(ownResources) / "text/level/level_test.json");
    if (!GetParam().text.empty()) WriteResource("text/level/level_test.json", GetParam().text);

    EXPECT_FALSE(gm->StartLevel("text/level/level_test", 4, 0, 0, false, 60, 0, true,
                                [this](bool m, int d, int s) {
                                    ends.push_back({m, d, s});
                                }));
    // Exactly one error is logged, naming the level by its resource path without the extension.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0],
              std::string("[GameManager] level text/level/level_test: ") + GetParam().fault);
    EXPECT_TRUE(header.empty());
    EXPECT_EQ(gm->ActiveGameState, GameManager::GameState::None);
    EXPECT_FALSE(gm->ActiveBoard);
    EXPECT_TRUE(grid->characterItems.empty());
    // With no board, the hint and the judge must both do nothing and not fail.
    gm->HintHighlightWord();
    EXPECT_EQ(gm->OnWordSelected(u"CAT"), std::nullopt);
    // Longer than the two seconds a stage end takes, so a late end would show.
    Seconds(3);
    EXPECT_TRUE(ends.empty());
}

// The row in the Ragged fault is counted from 0: DOG is row 1, with 3 cells where 4 are due.
INSTANTIATE_TEST_SUITE_P(
    Files, BrokenLevelTest,
    ::testing::Values(
        BrokenFile{"Missing", "", "no such level file"},
        BrokenFile{"NotJson", "rows: 4", "not valid JSON"},
        BrokenFile{"NoWords",
                   R"({"rows": 1, "cols": 1, "boardCharacters": [["A"]], "wordPlacements": []})",
                   "missing \"words\""},
        BrokenFile{"Ragged", Level({"CATX", "DOG", "ICEZ", "BUSC"}, kWords),
                   "row 1 has 3 cells, not 4"}),
    [](const auto& info) { return info.param.name; });

} // namespace
