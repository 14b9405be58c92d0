// The letter grid on the real prefab: where a drag ends, the colours bars get, hints and the
// floating word.
#include <cmath>
#include <cstdlib>
#include <gtest/gtest.h>

#include "PuzzleFixture.h"
#include "SnapRule.h"
#include "platform/Image.h"
#include "platform/Text.h"

using Vellum::WordSearch::CharacterGridItem;
using Vellum::WordSearch::Position;

namespace {

// Drives the real letter grid with presses and drags between cell centres, then reads back the end
// cell, the selection state and the bars it leaves. Tests call ShowLetters first, since it builds
// and lays out the square board that the later positions refer to. A press then sets the
// selection's start, moves change its end, and a release finishes it. Some tests call the grid's
// handlers directly, while others send pointers through the engine and run frames in between.
class CharacterGridTest : public PuzzleFixture {
protected:
    // A board set up directly, with no words, so that no release ever finds anything.
    void ShowLetters(int n) {
        Board board;
        board.rows = board.cols = n;
        board.boardCharacters.assign(size_t(n), std::vector<char16_t>(size_t(n), u'Q'));
        gm->SetupGame(board, n, false);
        engine->LayoutNow();
    }
    // Reads through lastEndCharacter without a null check, so call it only once a press has given
    // the selection an end.
    Position SelectionEnd() const {
        return {grid->lastEndCharacter->Row, grid->lastEndCharacter->Col};
    }
};

// Covers 12^4 = 20736 pairs of start and hovered cell, calling the handlers directly so that no
// frames are needed between events.
TEST_F(CharacterGridTest, SnapsEveryPairOfCellsOnTwelveByTwelve) {
    ShowLetters(12);
    int mismatches = 0;
    for (int r0 = 0; r0 < 12; ++r0)
        for (int c0 = 0; c0 < 12; ++c0)
            for (int r1 = 0; r1 < 12; ++r1)
                for (int c1 = 0; c1 < 12; ++c1) {
                    Platform::PointerEvent e;
                    e.position = Centre(r0, c0);
                    grid->OnPointerDown(e);
                    e.position = Centre(r1, c1);
                    grid->OnDrag(e);
                    Position want = ExpectedEnd({r0, c0}, {r1, c1}, 12);
                    ASSERT_NE(grid->lastEndCharacter, nullptr);
                    // The count goes up only on a mismatch and covers them all, but just the first
                    // five are printed, so a broken rule does not flood the output.
                    if (SelectionEnd() != want && ++mismatches <= 5)
                        ADD_FAILURE()
                            << "(" << r0 << "," << c0 << ") over (" << r1 << "," << c1
                            << ") ends at (" << SelectionEnd().row << "," << SelectionEnd().col
                            << "), not (" << want.row << "," << want.col << ")";
                    // Ends this selection before the next pair presses; with no words on the board
                    // the release leaves nothing found behind.
                    grid->OnPointerUp(e);
                }
    EXPECT_EQ(mismatches, 0);
}

// The name becomes part of the test's name, so it must be unique and made of letters and digits.
// The size is the side of a square board.
struct SnapCase {
    const char* name;
    int size;
    Position start, over, end;
};

class SnapCaseTest : public CharacterGridTest, public ::testing::WithParamInterface<SnapCase> {};

TEST_P(SnapCaseTest, EndsWhereTheRuleSays) {
    const SnapCase& c = GetParam();
    ShowLetters(c.size);
    engine->PointerDown(0, Centre(c.start.row, c.start.col));
    Frames(1);
    engine->PointerMove(0, Centre(c.over.row, c.over.col));
    Frames(1);
    // The same end is checked twice: once as the result of real pointer input, once from the
    // static rule alone, so the two cannot drift apart.
    EXPECT_EQ(SelectionEnd(), c.end);
    EXPECT_EQ(CharacterGrid::SnapEnd(c.start, c.over, c.size), c.end);
}

// In the edge cases the board stops the diagonal: from (0,4) towards (2,5) on a board of 6, only
// one column is left to the right, so the end is (1,5), not two steps away.
INSTANTIATE_TEST_SUITE_P(
    Rule, SnapCaseTest,
    ::testing::Values(SnapCase{"MostlyAcrossIsHorizontal", 6, {2, 2}, {3, 5}, {2, 5}},
                      SnapCase{"NearlyDiagonalIsDiagonal", 6, {2, 2}, {3, 4}, {3, 3}},
                      SnapCase{"MostlyDownIsVertical", 6, {0, 1}, {4, 0}, {4, 1}},
                      SnapCase{"DiagonalCutAtTheLeftEdge", 6, {1, 1}, {3, 0}, {2, 0}},
                      SnapCase{"DiagonalCutAtTheRightEdge", 6, {0, 4}, {2, 5}, {1, 5}},
                      SnapCase{"SameCell", 4, {1, 1}, {1, 1}, {1, 1}}),
    [](const auto& info) { return info.param.name; });

TEST_F(CharacterGridTest, OffTheGridTheSelectionKeepsItsLastEnd) {
    ShowLetters(6);
    engine->PointerDown(0, Centre(1, 1));
    Frames(1);
    engine->PointerMove(0, Centre(1, 4));
    Frames(1);
    engine->PointerMove(0, {5, 5}); // far outside the grid
    Frames(1);
    EXPECT_EQ(SelectionEnd(), Position(1, 4));
}

// Finger 1 presses, moves and releases while finger 0 is held, so the selection must still belong
// to pointer 0 and end at (0,0). Only finger 0's own release ends it.
TEST_F(CharacterGridTest, ASecondFingerChangesNothing) {
    ShowLetters(6);
    engine->PointerDown(0, Centre(0, 0));
    Frames(1);
    engine->PointerDown(1, Centre(5, 5));
    engine->PointerMove(1, Centre(5, 0));
    engine->PointerUp(1, Centre(5, 0));
    Frames(1);
    EXPECT_TRUE(grid->isSelecting);
    EXPECT_EQ(grid->selectingPointerId, 0);
    EXPECT_EQ(SelectionEnd(), Position(0, 0));
    engine->PointerUp(0, Centre(0, 0));
    Frames(1);
    EXPECT_FALSE(grid->isSelecting);
    EXPECT_FALSE(grid->selectingHighlight->node()->activeSelf());
}

} // namespace

// Bars are translucent, so each has an opaque backing in a layer under every bar: the gaps
// between cells show no seams, and where two bars cross both colours show.
TEST_F(CharacterGridTest, TranslucentBarsLieOverOneOpaqueBackingLayer) {
    ShowLetters(6);
    ASSERT_NE(grid->gridBackingContainer, nullptr);
    const auto& layers = grid->node()->children();
    // A layer that is not among the children gives the child count, so a backing container missing
    // from the grid fails the order check below.
    auto index = [&](const Platform::Node* layer) {
        for (size_t i = 0; i < layers.size(); ++i)
            if (layers[i].get() == layer) return i;
        return layers.size();
    };
    EXPECT_LT(index(grid->gridBackingContainer), index(grid->gridUnderlayContainer));

    // Hidden backings may stay in the container, so only active ones count, gathered afresh on
    // each call.
    auto activeBackings = [&] {
        std::vector<Platform::Node*> out;
        for (auto& backing : grid->gridBackingContainer->children())
            if (backing->activeSelf()) out.push_back(backing.get());
        return out;
    };
    // The two bars cross at (1,2), the case the shared backing layer exists for.
    Platform::Image* across = grid->HighlightWord({1, 0}, {1, 4}, false);
    Platform::Image* down = grid->HighlightWord({0, 2}, {4, 2}, false);
    ASSERT_TRUE(across && down);
    auto backings = activeBackings();
    ASSERT_EQ(backings.size(), 2u);
    // Backings are matched to bars by creation order: the first belongs to the bar across, the
    // second to the bar down.
    for (size_t i = 0; i < 2; ++i) {
        const Platform::Node* bar = (i == 0 ? across : down)->node();
        EXPECT_LT((i == 0 ? across : down)->color.a, 1.f);
        EXPECT_EQ(backings[i]->GetComponent<Platform::Image>()->color, grid->highlightBackingColor);
        EXPECT_EQ(backings[i]->anchoredPosition, bar->anchoredPosition);
        EXPECT_EQ(backings[i]->sizeDelta, bar->sizeDelta);
        EXPECT_EQ(backings[i]->localScale, bar->localScale);
        EXPECT_EQ(backings[i]->rotation, bar->rotation);
    }

    // The live selection's backing shows and hides with it.
    Platform::PointerEvent e;
    e.position = Centre(3, 0);
    grid->OnPointerDown(e);
    e.position = Centre(3, 3);
    grid->OnDrag(e);
    // Two word bars plus the live selection make three; the release finds no word, so the count
    // falls back to two.
    EXPECT_EQ(activeBackings().size(), 3u);
    grid->OnPointerUp(e);
    EXPECT_EQ(activeBackings().size(), 2u);

    grid->Clear();
    Frames(1);
    EXPECT_TRUE(activeBackings().empty());
}
