// Level file names and JSON: what the generator writes reads back the same, and a damaged file
// is reported rather than half read.

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "LevelFile.h"

namespace LevelGen {
namespace {

// Building and parsing are inverses, also for sizes and days of more than one digit. The rejected
// names include unequal sides, a leading zero, a negative size and extra text after the day, so
// that each board has just one valid name.
TEST(LevelFileName, IsBuiltAndReadAsTheStageNames) {
    EXPECT_EQ(LevelFileName(4, 1), "level_4x4_1.json");
    EXPECT_EQ(LevelFileName(12, 500), "level_12x12_500.json");
    int size = 0, day = 0;
    ASSERT_TRUE(ParseLevelFileName("level_10x10_37.json", size, day));
    EXPECT_EQ(size, 10);
    EXPECT_EQ(day, 37);
    for (const char* bad :
         {"level_4x6_1.json", "level_4x4_01.json", "level_4x4_1.txt", "level_4x4_.json",
          "level_-4x-4_1.json", "levels_4x4_1.json", "level_4x4_1_2.json"})
        EXPECT_FALSE(ParseLevelFileName(bad, size, day)) << bad;
}

// Japanese text makes the test cover characters of several UTF-8 bytes that are one UTF-16 unit
// each. The cells run row by row: いぬ starts at (2, 0), which is cell 6, and goes up to (1, 0),
// cell 3. No stage has a 3 × 3 grid, but the reader leaves that to the checker.
LevelBoard SampleBoard() {
    LevelBoard board;
    board.rows = board.cols = 3;
    board.difficultyIndex = 4;
    board.words = {u"ねこ", u"いぬ"};
    board.cells = {u'ね', u'こ', u'ー', u'ぬ', u'ゃ', u'っ', u'い', u'き', u'ん'};
    board.placements = {{u"ねこ", 0, 0, 2}, {u"いぬ", 2, 0, 0}};
    return board;
}

TEST(LevelJson, WrittenBoardsReadBackUnchanged) {
    LevelBoard board = SampleBoard();
    std::string json;
    WriteLevelJson(board, json);
    // Steps as the game reads them: "h" the column step, "v" the row step; row 0 on top.
    EXPECT_NE(json.find(R"({"word":"いぬ","row":2,"col":0,"h":0,"v":-1})"), std::string::npos)
        << json;
    EXPECT_NE(json.find(R"(["ね","こ","ー"])"), std::string::npos) << json;

    // A fresh board, so that the values compared below can only come from the text.
    LevelBoard back;
    std::string error;
    ASSERT_TRUE(ReadLevelJson(json, back, error)) << error;
    EXPECT_EQ(back.rows, 3);
    EXPECT_EQ(back.difficultyIndex, 4);
    EXPECT_EQ(back.words, board.words);
    EXPECT_EQ(back.cells, board.cells);
    // ASSERT, because the next lines index the second placement.
    ASSERT_EQ(back.placements.size(), 2u);
    EXPECT_EQ(back.placements[1].word, u"いぬ");
    EXPECT_EQ(back.placements[1].row, 2);
    // The steps h 0 and v -1 of the file turn back into direction 0, up.
    EXPECT_EQ(back.placements[1].direction, 0);
}

// The expected error has no file name in it; the checker puts that in front when it reports the
// fault.
struct BadFile {
    const char* name;
    const char* json;
    const char* error;
};

// Shows the case name in failure output in place of the bytes of three pointers.
void PrintTo(const BadFile& c, std::ostream* out) {
    *out << c.name;
}

class LevelJsonFaults : public testing::TestWithParam<BadFile> {};

// The message is compared in full, so rewording one in the reader means changing the table as
// well.
TEST_P(LevelJsonFaults, NameTheFault) {
    LevelBoard board;
    std::string error;
    EXPECT_FALSE(ReadLevelJson(GetParam().json, board, error));
    EXPECT_EQ(error, GetParam().error);
}

// A sound 2 × 2 grid for the cases whose fault lies elsewhere. It is joined to the raw strings
// around it as adjacent literals and carries no commas, so the neighbours supply them. The space
// before GRID is needed: directly after a closing quote the name would be read as a literal
// suffix.
#define GRID R"("boardCharacters":[["A","B"],["C","D"]])"
// Rows and cells in the messages count from 0: in Ragged, row 1 is ["C"], one cell against the two
// of row 0. In ShapeOtherThanRowsAndCols the grid itself is even, but its two rows contradict the
// 3 that is stated. A step is -1, 0 or 1, so h 2 matches none of the eight directions.
const BadFile kBadFiles[] = {
    {"NotJson", "{\"rows\":2,", "is not JSON"},
    {"NotAnObject", "[1,2]", "is not a JSON object"},
    {"NoRows", R"({"cols":2,"difficultyIndex":1,"words":[],)" GRID R"(,"wordPlacements":[]})",
     "lacks \"rows\""},
    {"NoDifficulty", R"({"rows":2,"cols":2,"words":[],)" GRID R"(,"wordPlacements":[]})",
     "lacks \"difficultyIndex\""},
    {"RowsAsText",
     R"({"rows":"2","cols":2,"difficultyIndex":1,"words":[],)" GRID R"(,"wordPlacements":[]})",
     "\"rows\" is not a whole number"},
    {"NoWords", R"({"rows":2,"cols":2,"difficultyIndex":1,)" GRID R"(,"wordPlacements":[]})",
     "lacks the array \"words\""},
    {"Ragged",
     R"({"rows":2,"cols":2,"difficultyIndex":1,"words":[],"boardCharacters":[["A","B"],["C"]],"wordPlacements":[]})",
     "row 1 of \"boardCharacters\" is ragged"},
    {"EmptyCell",
     R"({"rows":2,"cols":2,"difficultyIndex":1,"words":[],"boardCharacters":[["A",""],["C","D"]],"wordPlacements":[]})",
     "cell (0, 1) is not one character"},
    {"TwoCharacterCell",
     R"({"rows":2,"cols":2,"difficultyIndex":1,"words":[],"boardCharacters":[["A","BB"],["C","D"]],"wordPlacements":[]})",
     "cell (0, 1) is not one character"},
    {"ShapeOtherThanRowsAndCols",
     R"({"rows":3,"cols":2,"difficultyIndex":1,"words":[],)" GRID R"(,"wordPlacements":[]})",
     "the grid is 2 × 2, not \"rows\" × \"cols\" 3 × 2"},
    {"StepsThatAreNoDirection",
     R"({"rows":2,"cols":2,"difficultyIndex":1,"words":["AB"],)" GRID
     R"(,"wordPlacements":[{"word":"AB","row":0,"col":0,"h":2,"v":0}]})",
     "the placement of AB has steps h 2, v 0, which are not a direction"},
    {"PlacementWithoutRow",
     R"({"rows":2,"cols":2,"difficultyIndex":1,"words":["AB"],)" GRID
     R"(,"wordPlacements":[{"word":"AB","col":0,"h":1,"v":0}]})",
     "the placement of AB lacks \"row\""},
};
#undef GRID

// The lambda turns each case name into the test name, so a single case can be picked with a
// filter.
INSTANTIATE_TEST_SUITE_P(, LevelJsonFaults, testing::ValuesIn(kBadFiles),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace LevelGen
