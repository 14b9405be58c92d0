// Reading level files: what a sound file gives, and that every broken one is refused with a
// reason instead of reaching the grid.
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>

#include "platform/Utf8.h"
#include "puzzle/Board.h"

using Vellum::WordSearch::Board;
using Vellum::WordSearch::DirectionOf;
using Vellum::WordSearch::Opposite;
using Vellum::WordSearch::Position;
using Vellum::WordSearch::WordDirection;

namespace {

// 3 x 3: CAT along the top row, ANT down the middle column ... from the A.
const char* kSound = R"({"rows": 3, "cols": 3, "words": ["CAT", "ANT"],
  "boardCharacters": [["C","A","T"], ["X","N","Y"], ["Z","T","W"]],
  "wordPlacements": [{"word": "CAT", "row": 0, "col": 0, "h": 1, "v": 0},
                     {"word": "ANT", "row": 0, "col": 1, "h": 0, "v": 1}]})";

// The result is empty when the text is refused, and the reason is then left in `fault`. The tests
// reuse one `fault` string across reads, so its text is meaningful only after a refusal.
std::optional<Board> Read(const std::string& text, std::string& fault) {
    return Board::Parse(text, fault);
}

// The level text carries only the required keys, so the values after the grid checks are the
// defaults of the optional ones: a difficulty index of -1 and two empty sets.
TEST(BoardTest, ReadsASoundLevelInFileOrder) {
    std::string fault;
    auto board = Read(kSound, fault);
    ASSERT_TRUE(board) << fault;
    EXPECT_EQ(board->rows, 3);
    EXPECT_EQ(board->cols, 3);
    EXPECT_EQ(board->words, (std::vector<std::u16string>{u"CAT", u"ANT"}));
    EXPECT_EQ(board->boardCharacters[1][1], u'N');
    EXPECT_EQ(board->difficultyIndex, -1);
    EXPECT_TRUE(board->foundWords.empty());
    EXPECT_TRUE(board->letterHintsUsed.empty());
    ASSERT_EQ(board->wordPlacements.size(), 2u);
    EXPECT_EQ(board->wordPlacements[1].startingPosition, Position(0, 1));
    // Three letters make two steps from the start: row 0 + 2 * 1 = 2, while the column stays at 1.
    EXPECT_EQ(board->wordPlacements[1].EndPosition(), Position(2, 1));
}

// Fills the board through FromJson directly, which gives no verdict, so the soundness check is
// asked for separately with FindFault at the end. Letters are UTF-16 units, and each of these
// Hangul syllables is one unit.
TEST(BoardTest, OptionalKeysAndLongCellTexts) {
    Board board;
    board.FromJson(Platform::Json::parse(R"({"rows": 1, "cols": 2, "difficultyIndex": 3,
        "words": ["가나"], "boardCharacters": [["가다", "나"]],
        "wordPlacements": [{"word": "가나", "row": 0, "col": 0, "h": 1, "v": 0}],
        "foundWords": ["가나"], "letterHintsUsed": ["나", ""]})"));
    EXPECT_EQ(board.difficultyIndex, 3);
    EXPECT_EQ(board.boardCharacters[0][0], u'가'); // the first unit of "가다"
    EXPECT_EQ(board.foundWords, (std::set<std::u16string>{u"가나"}));
    // The empty text in the list has no first unit and adds nothing to the set.
    EXPECT_EQ(board.letterHintsUsed, (std::set<char16_t>{u'나'}));
    EXPECT_EQ(board.FindFault(), "");
}

// The row step comes first and the column step second, the reverse of the "h", "v" order in the
// level files. Rows grow downward, so a row step of -1 means up.
TEST(BoardTest, DirectionsAndTheirSteps) {
    EXPECT_EQ(DirectionOf(+1, -1), WordDirection::DownLeft); // "v": +1, "h": −1
    EXPECT_EQ(DirectionOf(-1, 0), WordDirection::Up);
    // A step of zero both ways has no direction, so the result is empty rather than some default
    // direction.
    EXPECT_EQ(DirectionOf(0, 0), std::nullopt);
    EXPECT_EQ(Opposite(WordDirection::UpRight), WordDirection::DownLeft);
    EXPECT_EQ(Opposite(WordDirection::Left), WordDirection::Right);
    // Values that are no real direction, such as the count or a cast negative number, give a step
    // of 0.
    EXPECT_EQ(RowStep(WordDirection::COUNT), 0);
    EXPECT_EQ(ColStep(WordDirection(-3)), 0);
}

TEST(BoardTest, WordsWithSpacesArePlacedByTheirLetters) {
    std::string fault;
    auto board = Read(R"({"rows": 1, "cols": 8, "words": ["ICE CREAM"],
        "boardCharacters": [["I","C","E","C","R","E","A","M"]],
        "wordPlacements": [{"word": "ICE CREAM", "row": 0, "col": 0, "h": 1, "v": 0}]})",
                      fault);
    ASSERT_TRUE(board) << fault;
    // The text has nine characters, but the space takes no cell. That leaves eight letters, which
    // end at column 0 + 7 and just fill the row of eight.
    EXPECT_EQ(board->wordPlacements[0].LetterCount(), 8);
    EXPECT_EQ(board->wordPlacements[0].EndPosition(), Position(0, 7));
}

TEST(BoardTest, RoundTripsThroughItsJson) {
    std::string fault;
    auto board = Read(kSound, fault);
    ASSERT_TRUE(board);
    // A found word is added first so that progress made in play has to survive the round trip too,
    // not only what the level file held.
    board->foundWords.insert(u"ANT");
    auto again = Read(board->ToJson().dump(), fault);
    ASSERT_TRUE(again) << fault;
    EXPECT_EQ(again->ToJson(), board->ToJson());
}

// One broken level: `name` becomes part of the test's name, so it must be unique and hold only
// letters and digits, and `fault` is the whole expected reason, compared exactly.
struct BadLevel {
    const char* name;
    std::string text;
    const char* fault;
};

// Replaces only the first match in the sound level. To change the second placement, `from` must
// therefore include something found only there: "row": 0 alone would hit CAT, while "row": 0,
// "col": 1 reaches ANT.
std::string Edit(const std::string& from, const std::string& to) {
    std::string text = kSound;
    auto at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    return text.replace(at, from.size(), to);
}

// A consistent grid of side n, every cell an A, with no words.
std::string SquareGrid(int n) {
    // All rows are alike, so one row's text is built once and repeated; for n = 2 it is ["A","A"].
    std::string row = "[";
    for (int c = 0; c < n; ++c)
        row += c ? ",\"A\"" : "\"A\"";
    row += "]";
    std::string grid;
    for (int r = 0; r < n; ++r)
        grid += (r ? "," : "") + row;
    // Rows, cols and the cells agree, and no word needs a placement, which leaves the size as the
    // only thing to refuse.
    return "{\"rows\": " + std::to_string(n) + ", \"cols\": " + std::to_string(n) +
           ", \"words\": [], \"boardCharacters\": [" + grid + "], \"wordPlacements\": []}";
}

class BadLevelTest : public ::testing::TestWithParam<BadLevel> {};

TEST_P(BadLevelTest, IsRefusedWithItsReason) {
    std::string fault;
    EXPECT_FALSE(Read(GetParam().text, fault));
    EXPECT_EQ(fault, GetParam().fault);
}

// Some cases also fix which fault wins. In LongStep the word would end at column 4, off the grid,
// yet the step is what gets reported. LeavesTheGrid starts ANT at row 1, so its third letter falls
// on row 3 while the last row is 2. ReadsAnotherWord moves CAT to row 2, where the cells spell
// ZTW. Rows, columns and placements in the reasons count from 0.
INSTANTIATE_TEST_SUITE_P(
    Faults, BadLevelTest,
    ::testing::Values(
        BadLevel{"NotJson", "{\"rows\": 3,", "not valid JSON"},
        BadLevel{"NotAnObject", "[1, 2]", "the level is not a JSON object"},
        BadLevel{"NoRows", Edit("\"rows\": 3,", ""), "missing \"rows\""},
        BadLevel{"RowsAsText", Edit("\"rows\": 3", "\"rows\": \"3\""),
                 "\"rows\" is not a whole number"},
        BadLevel{"NoWords", Edit("\"words\": [\"CAT\", \"ANT\"],", ""), "missing \"words\""},
        BadLevel{"NoGrid",
                 Edit(R"("boardCharacters": [["C","A","T"], ["X","N","Y"], ["Z","T","W"]],)", ""),
                 "missing \"boardCharacters\""},
        BadLevel{"NoPlacements",
                 R"({"rows": 1, "cols": 1, "words": [], "boardCharacters": [["A"]]})",
                 "missing \"wordPlacements\""},
        BadLevel{"RaggedRow", Edit(R"(["X","N","Y"])", R"(["X","N"])"), "row 1 has 2 cells, not 3"},
        BadLevel{"MissingRow", Edit(R"(, ["Z","T","W"])", ""), "the grid has 2 rows, not 3"},
        BadLevel{"EmptyCell", Edit(R"("Y")", R"("")"),
                 "the cell at row 1, column 2 holds no letter"},
        BadLevel{"NumberCell", Edit(R"("Y")", "7"), "the cell at row 1, column 2 holds no letter"},
        BadLevel{
            "ZeroGrid",
            R"({"rows": 0, "cols": 0, "words": [], "boardCharacters": [], "wordPlacements": []})",
            "the grid is 0 x 0"},
        // Whole and consistent, but far beyond any stage: it would stall the stage's layout.
        BadLevel{"HugeGrid", SquareGrid(300), "the grid is 300 x 300"},
        BadLevel{"LeavesTheGrid",
                 Edit(R"("row": 0, "col": 1, "h": 0)", R"("row": 1, "col": 1, "h": 0)"),
                 "the placement of \"ANT\" leaves the grid"},
        BadLevel{"StartsOffTheGrid",
                 Edit(R"("row": 0, "col": 1, "h": 0)", R"("row": -1, "col": 1, "h": 0)"),
                 "the placement of \"ANT\" leaves the grid"},
        BadLevel{"ReadsAnotherWord",
                 Edit(R"("row": 0, "col": 0, "h": 1)", R"("row": 2, "col": 0, "h": 1)"),
                 "the placement of \"CAT\" reads \"ZTW\""},
        BadLevel{"LongStep", Edit(R"("h": 1, "v": 0)", R"("h": 2, "v": 0)"),
                 "the placement of \"CAT\" steps more than one cell"},
        BadLevel{"UnplacedWord", Edit(R"(["CAT", "ANT"])", R"(["CAT", "ANT", "TAN"])"),
                 "the word \"TAN\" has no placement"},
        BadLevel{"RepeatedWord", Edit(R"(["CAT", "ANT"])", R"(["CAT", "ANT", "CAT"])"),
                 "the word \"CAT\" is listed twice"},
        BadLevel{"BlankWord", Edit(R"(["CAT", "ANT"])", R"(["CAT", "ANT", " "])"),
                 "a word has no letters"},
        BadLevel{"FoundStranger", Edit(R"("words")", R"("foundWords": ["DOG"], "words")"),
                 "the found word \"DOG\" is not a word of the board"},
        BadLevel{"PlacementWithoutWord", Edit(R"("word": "ANT")", R"("row": 0)"),
                 "placement 1 has no \"word\""}),
    [](const auto& info) { return info.param.name; });

} // namespace

// The game's own reader over every level file the build ships: the generator and the reader
// must agree on the format.
TEST(LevelFilesTest, EveryShippedLevelReadsAsASoundBoard) {
    namespace fs = std::filesystem;
    fs::path text = fs::path(FINDLET_TEST_RESOURCES_DIR) / "text";
    size_t files = 0;
    for (const char* folder : {"level", "level_en", "level_ja"}) {
        std::error_code ec;
        // The error code keeps a missing folder from throwing: the loop simply does not run for
        // it, and the other folders are still read.
        for (auto it = fs::directory_iterator(text / folder, ec);
             !ec && it != fs::directory_iterator(); it.increment(ec)) {
            std::ifstream in(it->path(), std::ios::binary);
            // The extra parentheses around the first iterator keep this from being parsed as a
            // function declaration.
            std::string content((std::istreambuf_iterator<char>(in)),
                                std::istreambuf_iterator<char>());
            std::string fault;
            auto board = Board::Parse(content, fault);
            // Counted before the verdict, so a folder of nothing but broken files fails instead of
            // being skipped.
            ++files;
            if (!board) {
                ADD_FAILURE() << it->path().filename() << ": " << fault;
                continue;
            }
            // The stage name carries the grid size: level_8x8_3 holds an 8 x 8 grid.
            std::string name = it->path().stem().string();
            // The text after the first underscore is "8x8_3", and stoi stops at the x, giving 8. A
            // file name must have a number right there, since stoi throws without one. The one
            // number is compared with both sides, so shipped levels must be square.
            int size = std::stoi(name.substr(name.find('_') + 1));
            EXPECT_EQ(board->rows, size) << name;
            EXPECT_EQ(board->cols, size) << name;
        }
    }
    if (files == 0) GTEST_SKIP() << "no level files in the resources";
}
