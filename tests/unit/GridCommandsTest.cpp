// The grid's scenario commands: a drag played through the engine's input, and the grid's print
// telling a script where every cell, bar and the selection are.
#include <gtest/gtest.h>

#include "PuzzleFixture.h"
#include "platform/ScriptCommands.h"

namespace {

class GridCommandsTest : public PuzzleFixture, public Platform::ScriptHost {
protected:
    bool Started() const override { return true; }
    void RunFrames(int64_t count) override { Frames(int(count)); }
    void Touch(Platform::TouchPhase phase, int pointer, Platform::Vec2 at) override {
        if (phase == Platform::TouchPhase::Down) engine->PointerDown(pointer, at);
        if (phase == Platform::TouchPhase::Move) engine->PointerMove(pointer, at);
        if (phase == Platform::TouchPhase::Up) engine->PointerUp(pointer, at);
    }
    void Tap(Platform::Button&, std::string_view) override { ADD_FAILURE() << "no taps here"; }
    void Emit(const nlohmann::ordered_json&) override {}

    void Drag(std::vector<std::string> args) { Platform::ScriptCommands::Run("drag", args, *this); }
    Platform::Json Print() { return Platform::ScriptCommands::FindPrint("grid")->print({}); }
    bool StartStage() {
        return Start(Level({"CATX", "DOGY", "ICEZ", "BUSC"},
                           {{"CAT", 0, 0, 0, 1}, {"DOG", 1, 0, 0, 1}, {"BUS", 3, 0, 0, 1}}));
    }
};

TEST_F(GridCommandsTest, DragFindsAWordAndThePrintShowsItsBarOverItsLetters) {
    ASSERT_TRUE(StartStage());
    Drag({"1", "2", "1", "1", "1", "0"}); // G O D: DOG read backwards
    Platform::Json shown = Print();
    EXPECT_EQ(shown["rows"], 4);
    EXPECT_EQ(shown["cols"], 4);
    EXPECT_EQ(shown["letters"], Platform::Json({"CATX", "DOGY", "ICEZ", "BUSC"}));
    EXPECT_EQ(shown["found"], Platform::Json({"DOG"}));
    EXPECT_TRUE(shown["selection"].is_null());

    float size = shown["cell"]["size"];
    // The origin is the centre of cell (0, 0), and y grows with the row.
    Platform::Vec2 origin{shown["cell"]["origin"][0], shown["cell"]["origin"][1]};
    EXPECT_FLOAT_EQ(size, 160);
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) {
            EXPECT_NEAR(Centre(r, c).x, origin.x + size * float(c), 0.01);
            EXPECT_NEAR(Centre(r, c).y, origin.y + size * float(r), 0.01);
        }

    ASSERT_EQ(shown["bars"].size(), 1u);
    const auto& bar = shown["bars"][0];
    // The ends follow the drag and not the word's placement, so the bar starts at the G.
    EXPECT_EQ(bar["start"], Platform::Json({1, 2}));
    EXPECT_EQ(bar["end"], Platform::Json({1, 0}));
    // The middle of the bar is cell (1, 1), one cell size from the origin both ways.
    EXPECT_NEAR(float(bar["center"][0]), origin.x + size, 0.01);
    EXPECT_NEAR(float(bar["center"][1]), origin.y + size, 0.01);
    // Three cells of 160 give 480, plus the extra size.
    EXPECT_NEAR(float(bar["length"]), 3 * size + grid->ScaledHighlighExtraSize(), 0.01);
    EXPECT_NEAR(float(bar["thickness"]), size + grid->ScaledHighlighExtraSize(), 0.01);
}

// The finger is never lifted, so the selection is still there to print; after a finished drag it
// is null.
TEST_F(GridCommandsTest, ThePrintShowsTheLiveSelection) {
    ASSERT_TRUE(StartStage());
    engine->PointerDown(0, Centre(3, 0));
    Frames(1);
    // From (3, 0) the pointer goes 3 rows up but only 2 columns across. The longer distance
    // counts, so the selection runs three steps to (0, 3) and reads B, C, G, X.
    engine->PointerMove(0, Centre(0, 2)); // snaps to the diagonal, as long as the row distance
    Frames(1);
    Platform::Json selection = Print()["selection"];
    EXPECT_EQ(selection["start"], Platform::Json({3, 0}));
    EXPECT_EQ(selection["end"], Platform::Json({0, 3}));
    EXPECT_EQ(selection["text"], "BCGX");
}

// No stage is started, so even a well-formed drag is refused for want of cells.
TEST_F(GridCommandsTest, AnEmptyGridPrintsNoBoard) {
    Platform::Json shown = Print();
    EXPECT_EQ(shown["rows"], 0);
    EXPECT_TRUE(shown["letters"].empty());
    EXPECT_TRUE(shown["cell"].is_null());
    EXPECT_THROW(Drag({"0", "0", "0", "1"}), Platform::ScriptError);
}

// Rows and columns run from 0 to 3 here, and the numbers must come in pairs. Each bad drag raises
// a script error, and none of them finds a word.
TEST_F(GridCommandsTest, RefusesWhatCannotRun) {
    ASSERT_TRUE(StartStage());
    EXPECT_THROW(Drag({"0", "0", "0", "4"}), Platform::ScriptError);      // off the grid
    EXPECT_THROW(Drag({"0", "0", "0", "1", "2"}), Platform::ScriptError); // half a cell
    EXPECT_THROW(Drag({"0", "0", "x", "1"}), Platform::ScriptError);
    EXPECT_TRUE(Print()["found"].empty());
}

} // namespace
