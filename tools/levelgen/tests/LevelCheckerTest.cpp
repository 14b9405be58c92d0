// The checker finds each kind of fault a level folder can have, names the file and the reason,
// and reports nothing else.

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "BlockList.h"
#include "Language.h"
#include "LevelChecker.h"
#include "LevelFile.h"
#include "Text.h"

namespace LevelGen {
namespace {

using Faults = std::vector<std::string>;

// The whole vector is compared, so the order of the faults counts and an extra one fails the test.
// The false keeps absent days from being reported. SUN shows that repeats are looked for across
// grid sizes: it is on the 4 × 4 board of day 1 and the 6 × 6 board of day 2.
TEST(LevelChecker, FindsThePlantedFaultsOfTheFixtureFolder) {
    Faults expected = {
        "level_4x4_1.json: word CAT can be read in 2 places: (0, 0) Right, (3, 0) Right",
        "level_4x4_2.json: word HORSE is 5 cells long, longer than the side 4",
        "level_4x4_2.json: the placement of HORSE leaves the grid",
        "level_4x4_3.json: the placement of ELK at (0, 1) Down reads EOE",
        "level_6x6_2.json: word SUN was already on level_4x4_1.json, 1 day earlier",
    };
    EXPECT_EQ(CheckLevelFolder(std::string(LEVELGEN_FIXTURES_DIR) + "/faults", false), expected);
}

// A board in short form. Check uses size for both rows and cols and copies the letters as they
// are, so rows must hold size strings of size letters each.
struct File {
    int size;
    int day;
    int difficulty;
    std::vector<const char*> rows;
    std::vector<Placement> placements; // the words, in board order
};

// Turns the out parameter of ToUtf16 into a return value, so that Check can loop over the result
// directly.
std::u16string U(const char* text) {
    std::u16string out;
    ToUtf16(text, out);
    return out;
}

// Sends each board through WriteLevelJson and AddFile, so the checker reads the same kind of text
// as from a folder. The set is not treated as complete, which lets a case hold one or two files
// without a fault for every other day.
Faults Check(const std::vector<File>& files, BlockList blocked = {}) {
    LevelChecker checker(false, FindLanguage("en"), std::move(blocked));
    for (const File& file : files) {
        LevelBoard board;
        board.rows = board.cols = file.size;
        board.difficultyIndex = file.difficulty;
        for (const char* row : file.rows)
            for (char16_t unit : U(row))
                board.cells.push_back(unit);
        board.placements = file.placements;
        // The word list is taken from the placements, so the two agree in every case built this
        // way.
        for (const Placement& placement : file.placements)
            board.words.push_back(placement.word);
        std::string json;
        WriteLevelJson(board, json);
        checker.AddFile(LevelFileName(file.size, file.day), json);
    }
    return checker.Finish();
}

// Eighth turns clockwise from up; the odd numbers between them are the diagonals.
constexpr int kUp = 0, kRight = 2, kDown = 4, kLeft = 6;

struct CheckCase {
    const char* name;
    std::vector<File> files;
    Faults faults;
};

// GoogleTest finds this by argument-dependent lookup and prints the case name; without it a
// failure would show the raw bytes of the struct.
void PrintTo(const CheckCase& c, std::ostream* out) {
    *out << c.name;
}

class LevelCheckerCases : public testing::TestWithParam<CheckCase> {};

// An empty fault list is an expectation too: such a board must pass without a word.
TEST_P(LevelCheckerCases, ReportExactlyTheFault) {
    EXPECT_EQ(Check(GetParam().files), GetParam().faults);
}

// A placement is word, row, column and direction, counted from 0 at the top left. In
// ReversedWordTooEarly SUN starts at (2, 2) and runs left through NUSL. In WordAndItsReverse GOD
// runs down the last column from (1, 3); read upwards the same cells give DOG, so both words have
// the same two places. In WordBackAfterAWeekIsFine CAT appears on days 1, 9 and 16: a gap of 8
// days passes, one of 7 is a fault.
const CheckCase kCases[] = {
    {"CleanBoard",
     {{4,
       1,
       1,
       {"CATB", "DOGE", "SUNL", "PQRM"},
       {{u"CAT", 0, 0, kRight}, {u"DOG", 1, 0, kRight}, {u"SUN", 2, 0, kRight}}}},
     {}},
    {"ReversedWordTooEarly",
     {{4,
       1,
       1,
       {"CATB", "DOGE", "NUSL", "PQRM"},
       {{u"CAT", 0, 0, kRight}, {u"DOG", 1, 0, kRight}, {u"SUN", 2, 2, kLeft}}}},
     {"level_4x4_1.json: SUN runs Left, which difficulty 1 does not use"}},
    {"WordInsideAnother",
     {{4,
       1,
       1,
       {"CATS", "DOGB", "JAME", "PQRM"},
       {{u"CATS", 0, 0, kRight},
        {u"CAT", 0, 0, kRight},
        {u"DOG", 1, 0, kRight},
        {u"JAM", 2, 0, kRight}}}},
     {"level_4x4_1.json: word CAT lies inside CATS"}},
    {"WordAndItsReverse",
     {{4,
       50,
       4,
       {"DOGB", "XYZG", "SUNO", "PQRD"},
       {{u"DOG", 0, 0, kRight}, {u"GOD", 1, 3, kDown}, {u"SUN", 2, 0, kRight}}}},
     {"level_4x4_50.json: word DOG can be read in 2 places: (0, 0) Right, (1, 3) Down",
      "level_4x4_50.json: words DOG and GOD read as each other",
      "level_4x4_50.json: word GOD can be read in 2 places: (0, 0) Right, (1, 3) Down"}},
    {"TooFewWords",
     {{4,
       1,
       1,
       {"CATB", "DOGE", "XYZL", "PQRM"},
       {{u"CAT", 0, 0, kRight}, {u"DOG", 1, 0, kRight}}}},
     {"level_4x4_1.json: holds 2 words; a 4 × 4 board holds 3 to 4"}},
    {"SameWordTwiceOnOneDay",
     {{4,
       1,
       1,
       {"CATB", "DOGE", "SUNL", "PQRM"},
       {{u"CAT", 0, 0, kRight}, {u"DOG", 1, 0, kRight}, {u"SUN", 2, 0, kRight}}},
      {6,
       1,
       1,
       {"FIGXQZ", "JAMWVK", "KITEYH", "DRUMPB", "BOATLC", "CATGNT"},
       {{u"FIG", 0, 0, kRight},
        {u"JAM", 1, 0, kRight},
        {u"KITE", 2, 0, kRight},
        {u"DRUM", 3, 0, kRight},
        {u"CAT", 5, 0, kRight}}}},
     {"level_6x6_1.json: word CAT is also on level_4x4_1.json of the same day"}},
    {"WordBackAfterAWeekIsFine",
     {{4,
       1,
       1,
       {"CATB", "DOGE", "SUNL", "PQRM"},
       {{u"CAT", 0, 0, kRight}, {u"DOG", 1, 0, kRight}, {u"SUN", 2, 0, kRight}}},
      {4,
       9,
       2,
       {"CATB", "DOGE", "SUNL", "PQRM"},
       {{u"CAT", 0, 0, kRight}, {u"DOG", 1, 0, kRight}, {u"SUN", 2, 0, kRight}}},
      {4,
       16,
       2,
       {"CATB", "FIGE", "JAML", "PQRM"},
       {{u"CAT", 0, 0, kRight}, {u"FIG", 1, 0, kRight}, {u"JAM", 2, 0, kRight}}}},
     {"level_4x4_16.json: word CAT was already on level_4x4_9.json, 7 days earlier"}},
    {"DifficultyFalls",
     {{4,
       1,
       2,
       {"CATB", "DOGE", "SUNL", "PQRM"},
       {{u"CAT", 0, 0, kRight}, {u"DOG", 1, 0, kRight}, {u"SUN", 2, 0, kRight}}},
      {4,
       2,
       1,
       {"FIGB", "JAME", "OWLK", "PQRM"},
       {{u"FIG", 0, 0, kRight}, {u"JAM", 1, 0, kRight}, {u"OWL", 2, 0, kRight}}}},
     {"level_4x4_2.json: difficultyIndex 1 is below the 2 of the earlier level_4x4_1.json"}},
    // A word may carry a space for display; the grid holds its letters without it.
    {"WordWithASpaceReadsWithoutIt",
     {{6,
       1,
       1,
       {"HOTDOG", "KITEVW", "DRUMXJ", "BOATQZ", "PEARGC", "LNSPIM"},
       {{u"HOT DOG", 0, 0, kRight},
        {u"KITE", 1, 0, kRight},
        {u"DRUM", 2, 0, kRight},
        {u"BOAT", 3, 0, kRight},
        {u"PEAR", 4, 0, kRight}}}},
     {}},
    {"UpwardsIsReadLikeAnyOther",
     {{4,
       50,
       4,
       {"CATB", "DOGE", "SUNL", "PQRM"},
       {{u"CAT", 0, 0, kRight}, {u"SDC", 2, 0, kUp}, {u"SUN", 2, 0, kRight}}}},
     {}},
};

// The names become parts of test names, so they must be unique and hold only letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(, LevelCheckerCases, testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(LevelChecker, NamesEachBlockedWordOutsideThePlacedWords) {
    // The words are needed to parse the block list below, which is checked against them.
    WordList words = WordList::Parse("CATS DOG SUN", *FindLanguage("en"), "en.txt");
    // ATS lies in CATS and is part of it; SEL and, backwards, MLE cross the fill.
    BlockList blocked = BlockList::Parse("ATS SEL MLE", words, "en_blocked.txt");
    // Makes sure that the three entries were accepted, so that the silence about ATS below comes
    // from the checker and not from a rejected entry.
    ASSERT_TRUE(blocked.Faults().empty());
    File file{4,
              1,
              1,
              {"CATS", "DOGE", "SUNL", "PQRM"},
              {{u"CATS", 0, 0, kRight}, {u"DOG", 1, 0, kRight}, {u"SUN", 2, 0, kRight}}};
    // The last column reads S, E, L, M from the top. SEL runs down it from row 0, and MLE runs up
    // it from row 3 through L to E. ATS fills columns 1 to 3 of the top row, all of them cells of
    // the placed CATS, so it is not reported.
    Faults expected = {"level_4x4_1.json: blocked word SEL can be read at (0, 3) Down",
                       "level_4x4_1.json: blocked word MLE can be read at (3, 3) Up"};
    EXPECT_EQ(Check({file}, blocked), expected);
}

TEST(LevelChecker, AFullSetMustHoldEveryDayAndSize) {
    // No block list is given here, and no file is added, so every board of the set counts as
    // absent.
    LevelChecker checker(true, FindLanguage("en"));
    Faults faults = checker.Finish();
    // Five sizes times 500 days. ASSERT stops the test before front and back would be called on an
    // empty vector.
    ASSERT_EQ(faults.size(), 2500u);
    EXPECT_EQ(faults.front(), "level_4x4_1.json: is missing");
    EXPECT_EQ(faults.back(), "level_12x12_500.json: is missing");
}

// A name that cannot be parsed ends the matter for that file: the text "hello" brings no second
// fault. A well-formed name with a size no stage uses does not, so level_5x5_1.json is also read
// and reported for its contents.
TEST(LevelChecker, FilesThatAreNoLevelsAreFaults) {
    LevelChecker checker(false, FindLanguage("en"));
    checker.AddFile("notes.txt", "hello");
    checker.AddFile("level_5x5_1.json", "{}");
    checker.AddFile("level_4x4_1.json", "{\"rows\": 4");
    Faults expected = {"notes.txt: is not named level_SxS_D.json",
                       "level_5x5_1.json: no stage has a grid of size 5",
                       "level_5x5_1.json: lacks \"rows\"", "level_4x4_1.json: is not JSON"};
    EXPECT_EQ(checker.Finish(), expected);
}

} // namespace
} // namespace LevelGen
