// The word lists of the content folder, and the faults a list can have.

#include <gtest/gtest.h>

#include <ostream>
#include <set>
#include <string>

#include "Language.h"
#include "Text.h"
#include "WordList.h"

namespace LevelGen {
namespace {

// The code must be a known one, as the result is dereferenced.
const Language& Lang(const char* code) {
    return *FindLanguage(code);
}

TEST(WordListContent, EveryListIsCleanLargeAndFitsTheGrids) {
    for (const Language& language : Languages()) {
        SCOPED_TRACE(std::string(language.code));
        WordList list = WordList::Load(
            std::string(LEVELGEN_WORDS_DIR) + "/" + std::string(language.code) + ".txt", language);
        for (const std::string& fault : list.Faults())
            ADD_FAILURE() << fault;
        // A set, so that repeated words cannot help the list reach the minimum.
        std::set<std::u16string> distinct(list.Words().begin(), list.Words().end());
        EXPECT_GE(distinct.size(), 1500u);
        // A 4 × 4 board takes up to four words of at most four cells, and none may come back
        // within a week: the short words must last for eight days of every size.
        size_t shortWords = 0;
        // The comparison adds 1 or 0. The size is in UTF-16 units, one for each cell.
        for (const std::u16string& word : list.Words())
            shortWords += word.size() <= 4;
        // The 4 × 4 boards alone can use up 8 × 4 = 32 short words in eight days, and the larger
        // grids may draw on them too.
        EXPECT_GE(shortWords, 300u);
    }
}

struct FaultCase {
    const char* name;
    const char* language;
    const char* text;
    const char* fault; // empty: the list is clean
};

// Lets a failure name the case instead of dumping the struct.
void PrintTo(const FaultCase& c, std::ostream* out) {
    *out << c.name;
}

class WordListFaults : public testing::TestWithParam<FaultCase> {};

TEST_P(WordListFaults, AreReportedWithTheirLine) {
    const FaultCase& c = GetParam();
    WordList list = WordList::Parse(c.text, Lang(c.language), "list.txt");
    // An empty expectation marks a clean list. It has to return here, as the checks below demand
    // exactly one fault.
    if (*c.fault == 0) {
        EXPECT_TRUE(list.Faults().empty()) << list.Faults().front();
        return;
    }
    ASSERT_EQ(list.Faults().size(), 1u);
    EXPECT_EQ(list.Faults()[0], c.fault);
}

const FaultCase kFaultCases[] = {
    {"ThemesAndCommentsAreNotWords", "en", "# words\n[food]\nAPPLE PEAR # fruit\n\n[home]\nDOOR\n",
     ""},
    {"Duplicate", "en", "[food]\nAPPLE PEAR\n[trees]\nPEAR\n",
     "list.txt:4: duplicate word PEAR (first at list.txt:2)"},
    {"LowerCaseEnglish", "en", "APPLE pear\n",
     "list.txt:1: pear holds p, which is not a letter of this language"},
    {"AccentedLetter", "en", "CAT CAFÉ\n",
     "list.txt:1: CAFÉ holds É, which is not a letter of this language"},
    {"KanjiInJapanese", "ja", "りんご 日本\n",
     "list.txt:1: 日本 holds 日, which is not a letter of this language"},
    {"LatinInKorean", "ko", "사과 TV\n",
     "list.txt:1: TV holds T, which is not a letter of this language"},
    {"TooShort", "ko", "사과 배\n", "list.txt:1: 배 is 1 cells long; words run from 2 to 12"},
    {"TooLongForTheLargestGrid", "en", "CAT CONSTELLATION\n",
     "list.txt:1: CONSTELLATION is 13 cells long; words run from 3 to 12"},
    {"SmallKanaAndLongMarkAreCells", "ja", "きゅうり ジャム ケーキ\n", ""},
    {"StartsWithLongMark", "ja", "ねこ ーる\n", "list.txt:1: ーる cannot begin with ー"},
    {"Empty", "en", "# nothing\n", "list.txt: the list holds no words"},
};

INSTANTIATE_TEST_SUITE_P(, WordListFaults, testing::ValuesIn(kFaultCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The small ょ and っ take a cell each, which makes four.
TEST(WordListContent, LengthIsCountedInCells) {
    WordList list = WordList::Parse("ちょっと\n", Lang("ja"), "list.txt");
    ASSERT_EQ(list.Words().size(), 1u);
    EXPECT_EQ(list.Words()[0].size(), 4u);
}

} // namespace
} // namespace LevelGen
