// The letter grid as the in-game screen shows it (the first scene, a level of each market),
// driven through the engine's input and the grid's script commands: where every drag snaps, and
// whether the bars of found words lie over their letters.

#include <cmath>
#include <cstdlib>
#include <gtest/gtest.h>
#include <numbers>
#include <string>
#include <vector>

#include "EngineFixture.h"
#include "SnapRule.h"
#include "ingame/LevelViewer.h"
#include "ingame/UIController.h"
#include "platform/Image.h"
#include "platform/Resources.h"
#include "platform/Scene.h"
#include "platform/ScriptCommands.h"
#include "platform/core/EngineClasses.h"
#include "player/LXUser.h"
#include "puzzle/Board.h"
#include "puzzle/CharacterGrid.h"
#include "puzzle/CharacterGridItem.h"
#include "puzzle/GameManager.h"
#include "shell/GameClasses.h"

using namespace Platform;
using Vellum::WordSearch::Board;
using Vellum::WordSearch::CharacterGrid;
using Vellum::WordSearch::GameManager;
using Vellum::WordSearch::Position;

namespace {

class InGameGridTest : public EngineFixture, public ScriptHost {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        LXUser::Unload();
        RegisterEngineClasses();
        RegisterGameClasses();
        std::vector<SceneError> errors;
        ASSERT_TRUE(Scene::Load("scenes/Game", errors))
            << (errors.empty() ? "" : errors.front().ToString());
        Frames(5);
    }
    void TearDown() override {
        LXUser::Unload();
        EngineFixture::TearDown();
    }

    bool Started() const override { return true; }
    void RunFrames(int64_t count) override { Frames(int(count)); }
    void Touch(TouchPhase phase, int pointer, Vec2 at) override {
        if (phase == TouchPhase::Down) engine->PointerDown(pointer, at);
        if (phase == TouchPhase::Move) engine->PointerMove(pointer, at);
        if (phase == TouchPhase::Up) engine->PointerUp(pointer, at);
    }
    void Tap(Platform::Button&, std::string_view) override { ADD_FAILURE() << "no taps here"; }
    void Emit(const nlohmann::ordered_json&) override {}

    const Board& Open(const std::string& level, int size) {
        EXPECT_TRUE(InGame::LevelViewer::Open(level, size));
        Frames(40); // past the grid's fade-in
        return *GameManager::Instance()->ActiveBoard;
    }
    CharacterGrid& Grid() { return *GameManager::Instance()->characterGrid; }
    Json PrintGrid() { return ScriptCommands::FindPrint("grid")->print({}); }
    void Drag(Position from, Position to) {
        ScriptCommands::Run("drag",
                            {std::to_string(from.row), std::to_string(from.col),
                             std::to_string(to.row), std::to_string(to.col)},
                            *this);
    }
};

TEST_F(InGameGridTest, EveryDragOnTwelveByTwelveSnapsAsTheRuleSays) {
    Open("text/fixture/level_en/level_12x12_1", 12);
    Json cell = PrintGrid()["cell"];
    float size = cell["size"];
    Vec2 origin{cell["origin"][0], cell["origin"][1]};
    auto centre = [&](int r, int c) { return origin + Vec2{float(c), float(r)} * size; };
    int mismatches = 0;
    for (int r0 = 0; r0 < 12; ++r0)
        for (int c0 = 0; c0 < 12; ++c0) {
            engine->PointerDown(0, centre(r0, c0));
            for (int r1 = 0; r1 < 12; ++r1)
                for (int c1 = 0; c1 < 12; ++c1) {
                    engine->PointerMove(0, centre(r1, c1));
                    Frames(1);
                    auto* end = Grid().lastEndCharacter;
                    ASSERT_NE(end, nullptr);
                    Position got{end->Row, end->Col}, want = ExpectedEnd({r0, c0}, {r1, c1}, 12);
                    if (got != want && ++mismatches <= 5)
                        ADD_FAILURE() << "(" << r0 << "," << c0 << ") over (" << r1 << "," << c1
                                      << ") ends at (" << got.row << "," << got.col << "), not ("
                                      << want.row << "," << want.col << ")";
                }
            // Released where it started: a single letter, which is never a word here.
            engine->PointerMove(0, centre(r0, c0));
            engine->PointerUp(0, centre(r0, c0));
            Frames(1);
        }
    EXPECT_EQ(mismatches, 0);
}

// Every word of a small and a large board of each market, dragged from its first letter to its
// last: its bar's centre is midway between the two cells' centres, its rounded ends are centred
// on them (length = distance + thickness), and it points from the first cell to the last.
TEST_F(InGameGridTest, FoundWordBarsLieExactlyOverTheirLetters) {
    for (const char* folder : {"level", "level_en", "level_ja"})
        for (int n : {4, 12}) {
            std::string level = std::string("text/fixture/") + folder + "/level_" +
                                std::to_string(n) + "x" + std::to_string(n) + "_1";
            SCOPED_TRACE(level);
            Board board = Open(level, n);
            for (const auto& placement : board.wordPlacements)
                Drag(placement.startingPosition, placement.EndPosition());
            Json shown = PrintGrid();
            float size = shown["cell"]["size"];
            Vec2 origin{shown["cell"]["origin"][0], shown["cell"]["origin"][1]};
            ASSERT_EQ(shown["bars"].size(), board.wordPlacements.size());
            for (const Json& bar : shown["bars"]) {
                Position a{bar["start"][0], bar["start"][1]}, b{bar["end"][0], bar["end"][1]};
                Vec2 pa = origin + Vec2{float(a.col), float(a.row)} * size;
                Vec2 pb = origin + Vec2{float(b.col), float(b.row)} * size;
                Vec2 centre{bar["center"][0], bar["center"][1]};
                float length = bar["length"], thickness = bar["thickness"],
                      rotation = bar["rotation"];
                SCOPED_TRACE("bar from (" + std::to_string(a.row) + "," + std::to_string(a.col) +
                             ") to (" + std::to_string(b.row) + "," + std::to_string(b.col) + ")");
                EXPECT_NEAR(centre.x, (pa.x + pb.x) / 2, 0.05);
                EXPECT_NEAR(centre.y, (pa.y + pb.y) / 2, 0.05);
                EXPECT_NEAR(length - thickness, (pb - pa).Length(), 0.05);
                EXPECT_GT(thickness, size * 0.75f); // covers its letters across
                EXPECT_LE(thickness, size);
                // The rotation turns the bar's axis, counter-clockwise on screen, from pointing
                // right to pointing from the first letter to the last.
                float radians = rotation * std::numbers::pi_v<float> / 180;
                Vec2 axis{std::cos(radians), -std::sin(radians)}; // screen y points down
                Vec2 half = axis * ((length - thickness) / 2);
                EXPECT_NEAR(centre.x - half.x, pa.x, 0.05);
                EXPECT_NEAR(centre.y - half.y, pa.y, 0.05);
                EXPECT_NEAR(centre.x + half.x, pb.x, 0.05);
                EXPECT_NEAR(centre.y + half.y, pb.y, 0.05);
            }
        }
}

// Bars take the scene's colours in turn from where the index stood, a rejected selection does
// not advance them, and the next selection already shows the next colour.
TEST_F(InGameGridTest, BarsTakeTheScenesColoursInTurn) {
    Open("text/fixture/level_en/level_8x8_1", 8);
    CharacterGrid& grid = Grid();
    const auto& palette = grid.highlightColors;
    ASSERT_GE(palette.size(), 8u);
    size_t first = size_t(grid.HighlightColorIndex()) % palette.size();
    Drag({1, 1}, {1, 4}); // BIRD
    Drag({0, 0}, {0, 3}); // NAEH: no word
    Drag({7, 4}, {3, 4}); // APPLE
    Drag({5, 7}, {1, 7}); // RIVER
    Json bars = PrintGrid()["bars"];
    ASSERT_EQ(bars.size(), 3u);
    for (size_t i = 0; i < 3; ++i)
        EXPECT_EQ(bars[i]["color"], palette[(first + i) % palette.size()].ToHex()) << i;
    engine->PointerDown(0, grid.CellScreenCenter({0, 4}));
    Frames(1);
    EXPECT_EQ(grid.selectingHighlight->color, palette[(first + 3) % palette.size()]);
    engine->PointerUp(0, grid.CellScreenCenter({0, 4}));
    Frames(1);
}

// The hint button marks the earliest unfound word: one effect on each of its letters, the
// first on its first letter, and a found word takes them away.
TEST_F(InGameGridTest, AHintMarksEveryLetterOfTheEarliestUnfoundWord) {
    Open("text/fixture/level_en/level_8x8_1", 8);
    Frames(120);          // the hint button rests for two seconds after start-up
    Drag({1, 1}, {1, 4}); // BIRD, the first word
    InGame::UIController::singleton->OnHint();
    Frames(1);
    CharacterGrid& grid = Grid();
    const auto& effects = grid.HintEffects();
    ASSERT_GE(effects.size(), 5u);
    for (int i = 0; i < 5; ++i) { // APPLE, column 4 from row 7 up
        SCOPED_TRACE(i);
        EXPECT_TRUE(effects[size_t(i)]->activeSelf());
        Vec2 at = effects[size_t(i)]->ScreenCenter(), want = grid.CellScreenCenter({7 - i, 4});
        EXPECT_NEAR(at.x, want.x, 0.05);
        EXPECT_NEAR(at.y, want.y, 0.05);
    }
    for (size_t i = 5; i < effects.size(); ++i)
        EXPECT_FALSE(effects[i]->activeSelf()) << i;
    Drag({7, 4}, {3, 4});
    for (const auto* fx : effects)
        EXPECT_FALSE(fx->activeSelf());
}

} // namespace
