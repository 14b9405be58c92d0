// The calendar rules of the play flow against an independent model: a new day starts once
// 23:00 has passed since the last first play, or once more than 23 hours have.
#include <gtest/gtest.h>

#include "CaseName.h"
#include "meta/DayRollover.h"

using MetaGame::DayRollover;
using Platform::DateTime;

namespace {

// Every date here falls in December 2026 with zero seconds, so a case needs to give only what
// matters to the rule.
DateTime At(int day, int hour, int minute = 0) {
    return DateTime::FromCivil(2026, 12, day, hour, minute, 0);
}

// Walks the clock forward an hour at a time looking for 23:00, rather than reasoning about
// dates and hours as the rule does.
bool ModelStartsNewDay(DateTime lastPlay, DateTime now) {
    // The comparison is strict: a gap of exactly 23 hours does not start a day by itself, and the
    // 23:00 check below then decides.
    if (now.SecondsSince(lastPlay) > 23 * 3600) return true;
    DateTime next = lastPlay.Date().AddHours(23);
    // Finds the first 23:00 strictly after the last play. A play at 22:59 on the 20th keeps 23:00
    // that evening, while one at 23:00 or 23:10 moves on to the 21st, so a play made after the
    // opening does not count that same opening again.
    while (next <= lastPlay)
        next = next.AddDays(1);
    // Reaching 23:00 exactly is enough, unlike the elapsed-time test above.
    return next <= now;
}

TEST(DayRolloverTest, AgreesWithTheModelAcrossDaysAndHours) {
    for (int hour = 0; hour < 24; ++hour) {
        // Minute 0 puts a last play exactly on 23:00, and 59 puts one a minute before it.
        for (int minute : {0, 10, 59}) {
            DateTime lastPlay = At(20, hour, minute);
            // 150 steps of 20 minutes cover 50 hours after each last play, so both ways of
            // starting a day come due within the walk. Step 0 checks that a play does not start a
            // new day at its own moment.
            for (int step = 0; step <= 50 * 3; ++step) {
                DateTime now = lastPlay.AddMinutes(step * 20);
                // An assertion, not an expectation, so a broken rule stops at its first bad pair
                // instead of reporting thousands.
                ASSERT_EQ(DayRollover::StartsNewDay(lastPlay, now),
                          ModelStartsNewDay(lastPlay, now))
                    << "last play " << lastPlay.ToString() << ", now " << now.ToString();
            }
        }
    }
}

struct RolloverCase {
    const char* name;
    DateTime lastPlay;
    DateTime now;
    bool newDay;
};

class DayRolloverCases : public ::testing::TestWithParam<RolloverCase> {};

TEST_P(DayRolloverCases, StartsANewDayExactlyWhenDue) {
    EXPECT_EQ(DayRollover::StartsNewDay(GetParam().lastPlay, GetParam().now), GetParam().newDay);
}

// Each case isolates one side of the rule. 22:00 to 08:00 is only 10 hours but passes 23:00, so it
// is a new day; 23:10 to 08:00 passes none and is not. 23:30 to 22:40 also passes none, yet its 23
// hours 10 minutes exceed the limit.
INSTANTIATE_TEST_SUITE_P(
    EdgeCases, DayRolloverCases,
    ::testing::Values(
        RolloverCase{"22:59 then 23:00 the same day", At(20, 22, 59), At(20, 23, 0), true},
        RolloverCase{"23:10 then 23:50 the same day", At(20, 23, 10), At(20, 23, 50), false},
        RolloverCase{"23:10 yesterday then 08:00", At(19, 23, 10), At(20, 8, 0), false},
        RolloverCase{"22:00 yesterday then 08:00", At(19, 22, 0), At(20, 8, 0), true},
        RolloverCase{"23:30 then 22:40 the next day", At(19, 23, 30), At(20, 22, 40), true},
        RolloverCase{"never played", DateTime::MinValue(), At(20, 10, 0), true},
        RolloverCase{"a week away", At(13, 23, 50), At(20, 9, 0), true}),
    NameOfCase<RolloverCase>);

TEST(DayRolloverTest, NextOpeningIsTodaysHourUntilItPasses) {
    EXPECT_EQ(DayRollover::NextOpening(At(20, 10, 0), 23), At(20, 23, 0));
    // The opening hour itself still counts as today's; one minute later the answer moves to
    // tomorrow.
    EXPECT_EQ(DayRollover::NextOpening(At(20, 23, 0), 23), At(20, 23, 0));
    EXPECT_EQ(DayRollover::NextOpening(At(20, 23, 1), 23), At(21, 23, 0));
    EXPECT_EQ(DayRollover::NextOpening(At(20, 3, 0), 4), At(20, 4, 0));
    EXPECT_EQ(DayRollover::NextOpening(At(20, 5, 0), 4), At(21, 4, 0));
}

struct CostCase {
    const char* name;
    const char* prices;
    // Counted from zero, so index 3 is the fourth stage and costs 50 in the lists below.
    int index;
    int32_t cost;
};

class PlayCostCases : public ::testing::TestWithParam<CostCase> {};

TEST_P(PlayCostCases, PricesTheNextStage) {
    EXPECT_EQ(DayRollover::PlayCost(GetParam().prices, GetParam().index), GetParam().cost);
}

// Two kinds of bad input give different answers. A listed element that is not a number costs 0, so
// the stage is free, while an index before or past the list gives kNoPrice. Callers must check for
// kNoPrice before treating the result as an amount.
INSTANTIATE_TEST_SUITE_P(
    Prices, PlayCostCases,
    ::testing::Values(CostCase{"free stage", "0;0;0;50;100", 2, 0},
                      CostCase{"fourth stage", "0;0;0;50;100", 3, 50},
                      CostCase{"last listed", "0;0;0;50;100", 4, 100},
                      CostCase{"past the list", "0;0;0;50;100", 5, DayRollover::kNoPrice},
                      CostCase{"negative index", "0;0;0;50;100", -1, DayRollover::kNoPrice},
                      CostCase{"not a number", "0;0;0;lots;100", 3, 0},
                      CostCase{"empty element", "0;0;0;;100", 3, 0},
                      CostCase{"missing setting, first", "", 0, 0},
                      CostCase{"missing setting, later", "", 3, DayRollover::kNoPrice},
                      CostCase{"spaces around", "0; 30 ;60", 1, 30}),
    NameOfCase<CostCase>);

} // namespace
