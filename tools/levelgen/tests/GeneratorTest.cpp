// The generator: the same seed gives the same files, every board it builds passes the checker,
// and a list too small for the boards is an error, not an endless search.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "BlockList.h"
#include "Difficulty.h"
#include "LevelChecker.h"
#include "LevelFile.h"
#include "MarketLevels.h"
#include "WordList.h"

namespace LevelGen {
namespace {

// The code must be one that FindLanguage knows, since its result is dereferenced straight away. It
// also names the text file, so "ko" reads ko.txt.
WordList ContentList(const char* code) {
    return WordList::Load(std::string(LEVELGEN_WORDS_DIR) + "/" + code + ".txt",
                          *FindLanguage(code));
}

// The language comes from the list itself, so the blocked words cannot be paired with the words of
// another market.
BlockList ContentBlockList(const WordList& list) {
    return BlockList::Load(BlockListPath(LEVELGEN_WORDS_DIR, list.language()), list);
}

// All files of a market in one text, in the order they are made.
std::string Market(const WordList& list, uint64_t seed) {
    std::string all, error;
    // EXPECT rather than ASSERT, because ASSERT returns without a value and cannot be used in a
    // function that returns a string.
    EXPECT_TRUE(GenerateMarket(
        list, ContentBlockList(list), seed,
        [&](int size, int day, const LevelBoard& board) {
            all += LevelFileName(size, day);
            WriteLevelJson(board, all);
        },
        error))
        << error;
    return all;
}

TEST(Generator, TheSameSeedGivesTheSameFiles) {
    WordList list = ContentList("en");
    std::string first = Market(list, 7);
    EXPECT_EQ(first, Market(list, 7));
    // Without this a generator that ignored its seed would pass.
    EXPECT_NE(first, Market(list, 8));
}

TEST(Generator, EveryBoardOfEveryMarketPassesTheChecker) {
    for (const char* code : {"ko", "en", "ja"}) {
        SCOPED_TRACE(code);
        WordList list = ContentList(code);
        BlockList blocked = ContentBlockList(list);
        ASSERT_TRUE(blocked.Faults().empty()) << blocked.Faults().front();
        ASSERT_FALSE(blocked.Words().empty());
        // The first argument asks for a full set, so a day or size that was not generated turns up
        // as a fault in Finish.
        LevelChecker checker(true, &list.language(), blocked);
        int boards = 0;
        std::string error;
        ASSERT_TRUE(GenerateMarket(
            list, blocked, 99,
            [&](int size, int day, const LevelBoard& board) {
                std::string json;
                WriteLevelJson(board, json);
                checker.AddFile(LevelFileName(size, day), json);
                EXPECT_EQ(board.difficultyIndex, DifficultyForDay(day));
                ++boards;
            },
            error))
            << error;
        // One board for each of the five grid sizes on every day.
        EXPECT_EQ(boards, kDays * 5);
        for (const std::string& fault : checker.Finish())
            ADD_FAILURE() << fault;
    }
}

TEST(Generator, AListTooSmallForAWeekOfBoardsFails) {
    // Twelve words of three or four letters fit the small grids, but a word may appear on only one
    // board a day, so day 1 runs short at the 8 × 8 board named in the error.
    WordList list = WordList::Parse("CAT DOG SUN OWL FIG JAM KITE DRUM BOAT PEAR MOON STAR\n",
                                    *FindLanguage("en"), "tiny.txt");
    std::string error;
    EXPECT_FALSE(GenerateMarket(
        list, BlockList(), 1, [](int, int, const LevelBoard&) {}, error));
    EXPECT_EQ(error, "en: the word list cannot fill level_8x8_1.json");
}

TEST(Difficulty, RisesFromRightAndDownToAllEightDirections) {
    EXPECT_EQ(DifficultyForDay(1), kMinDifficulty);
    EXPECT_EQ(DifficultyForDay(500), kMaxDifficulty);
    // Neighbouring days may share a difficulty; it just may not fall.
    for (int day = 2; day <= kDays; ++day)
        EXPECT_GE(DifficultyForDay(day), DifficultyForDay(day - 1));
    // Directions count clockwise from 0, straight up, so 2 is right and 4 is down.
    for (int direction = 0; direction < 8; ++direction) {
        EXPECT_EQ(DirectionAllowed(kMinDifficulty, direction), direction == 2 || direction == 4);
        EXPECT_TRUE(DirectionAllowed(kMaxDifficulty, direction));
    }
}

} // namespace
} // namespace LevelGen
