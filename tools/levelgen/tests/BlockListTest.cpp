// The block lists: a blocked word may not be a word of the boards, and the builder leaves no
// blocked word readable in the fill, in any direction, where it would otherwise appear.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "BlockList.h"
#include "BoardBuilder.h"
#include "Language.h"
#include "Text.h"

namespace LevelGen {
namespace {

const Language& English() {
    return *FindLanguage("en");
}

TEST(BlockList, RefusesAWordOfTheBoards) {
    WordList words = WordList::Parse("CAT DOG\nSUN\n", English(), "en.txt");
    BlockList blocked = BlockList::Parse("# no comment is a word\nBAD SUN\n", words, "blocked.txt");
    EXPECT_EQ(blocked.Faults(),
              std::vector<std::string>{"blocked.txt:2: SUN is blocked but is also a word of the "
                                       "boards (en.txt:2)"});
    EXPECT_EQ(blocked.Words(), std::vector<std::u16string>{u"BAD"});
}

TEST(BlockList, ContentListsAreCleanAndApart) {
    for (const Language& language : Languages()) {
        SCOPED_TRACE(language.code);
        WordList words = WordList::Load(
            std::string(LEVELGEN_WORDS_DIR) + "/" + std::string(language.code) + ".txt", language);
        BlockList blocked = BlockList::Load(BlockListPath(LEVELGEN_WORDS_DIR, language), words);
        EXPECT_EQ(blocked.Faults(), std::vector<std::string>{});
        EXPECT_FALSE(blocked.Words().empty());
    }
}

// Five letters only: three-letter blocked words turn up in the fill of most boards.
constexpr const char* kFewLetters = "BREAD BEARD DEBAR ADDER DREAD BREED ERRED BARB DARE DEER DRAB "
                                    "BRED BABE BEAD AREA RARE EBB ERA BARE REAR DEAR";
constexpr const char* kBlockedOfFewLetters = "BAD DAB RAD BED";

// Readings of the blocked words on every board of sizes 4 and 6 of 30 days, a week apart so
// that the few words can come back.
int BlockedReadingsOnBoards(const BlockList& builderList, const BlockList& lookFor) {
    WordList words = WordList::Parse(kFewLetters, English(), "few.txt");
    BoardBuilder builder(words, builderList);
    Rng rng(42);
    LevelBoard board;
    std::vector<BlockedReading> found;
    for (int week = 0; week < 30; ++week)
        for (int size : {4, 6}) {
            EXPECT_TRUE(builder.Build(size, 1 + week * 8, rng, board)) << size << " " << week;
            lookFor.FindOnGrid(board.cells.data(), size, board.placements, found);
        }
    return int(found.size());
}

TEST(BoardBuilder, LeavesNoBlockedWordReadable) {
    WordList words = WordList::Parse(kFewLetters, English(), "few.txt");
    BlockList blocked = BlockList::Parse(kBlockedOfFewLetters, words, "blocked.txt");
    ASSERT_EQ(blocked.Faults(), std::vector<std::string>{});
    ASSERT_GT(BlockedReadingsOnBoards(BlockList(), blocked), 20);
    EXPECT_EQ(BlockedReadingsOnBoards(blocked, blocked), 0);
}

} // namespace
} // namespace LevelGen
