// Finding every place where a word can be read: the test behind "exactly one place".

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Readings.h"

namespace LevelGen {
namespace {

std::vector<Reading> Find(const std::vector<std::u16string>& rows, std::u16string_view word) {
    std::u16string grid;
    for (const std::u16string& row : rows)
        grid += row;
    std::vector<Reading> found;
    FindReadings(grid.data(), int(rows.size()), int(rows[0].size()), word, found);
    return found;
}

TEST(Readings, FindsEveryDirectionBothWays) {
    // CAT right, CAT upwards (TAC down the last column), CAT up-right from the bottom corner.
    std::vector<std::u16string> rows = {u"CATX", u"XXTT", u"XAXA", u"CXXC"};
    std::vector<Reading> found = Find(rows, u"CAT");
    std::vector<Reading> expected = {{0, 0, 2}, {1, 3, 4}, {3, 0, 1}};
    EXPECT_EQ(found, expected);
}

TEST(Readings, APalindromeOnOneLineIsOnePlace) {
    EXPECT_EQ(Find({u"LEVEL", u"XXXXX"}, u"LEVEL").size(), 1u);
    EXPECT_EQ(Find({u"トマト", u"ーーー", u"トマト"}, u"トマト").size(), 2u);
}

TEST(Readings, AWordInsideAnotherWordsLineIsASecondPlace) {
    // SUN alone, and again inside SUNDAY.
    EXPECT_EQ(Find({u"SUNXXX", u"SUNDAY"}, u"SUN").size(), 2u);
}

TEST(Readings, WordsLongerThanTheGridAreNowhere) {
    EXPECT_TRUE(Find({u"AB", u"CD"}, u"ABC").empty());
}

TEST(Readings, APlacementIsNamedLikeItsReading) {
    // TAC placed leftwards from (0, 2) is the line CAT read right from (0, 0).
    EXPECT_EQ(ReadingOf(0, 2, 6, 3), (Reading{0, 0, 2}));
    // Up-left from (3, 3) is down-right from (1, 1); up-right stays as it is.
    EXPECT_EQ(ReadingOf(3, 3, 7, 3), (Reading{1, 1, 3}));
    EXPECT_EQ(ReadingOf(3, 0, 1, 3), (Reading{3, 0, 1}));
}

} // namespace
} // namespace LevelGen
