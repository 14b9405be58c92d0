// The stored time-stamp form reads back exactly; anything else is the minimum date.
#include <gtest/gtest.h>

#include "platform/DateTime.h"

using Platform::DateTime;

// The cases sit on the edges of the range: first and last representable years, the last second of
// a day, and 29 February in a leap year.
TEST(DateTimeTest, StoredFormRoundTrips) {
    for (auto text : {"0001-01-01 00:00:00", "2026-12-23 23:59:59", "2024-02-29 12:00:00",
                      "9999-12-31 23:59:59"}) {
        auto parsed = DateTime::Parse(text);
        ASSERT_TRUE(parsed) << text;
        EXPECT_EQ(parsed->ToString(), text);
    }
}

TEST(DateTimeTest, UnreadableTextsAreTheMinimumDate) {
    // Some of these have the wrong shape (no time part, a T separator, a trailing space). Others
    // have the right shape but name a moment that does not exist: month 13, hour 24, or 29
    // February in 2025, which is no leap year.
    for (auto text : {"", "null", "2026-12-23", "2026-13-01 00:00:00", "2025-02-29 00:00:00",
                      "2026-12-23T10:00:00", "2026-12-23 24:00:00", "12/23/2026 10:00:00 AM",
                      "2026-12-23 10:00:00 "}) {
        EXPECT_FALSE(DateTime::Parse(text)) << text;
        EXPECT_EQ(DateTime::ParseOrMin(text), DateTime::MinValue()) << text;
    }
}

TEST(DateTimeTest, ArithmeticCrossesMonthsAndYears) {
    auto t = DateTime::FromCivil(2026, 12, 31, 23, 30, 0);
    EXPECT_EQ(t.AddMinutes(45).ToString(), "2027-01-01 00:15:00");
    // From 31 December, 31 days reach 31 January and 28 more reach 28 February 2027, so the 60th
    // lands on 1 March.
    EXPECT_EQ(t.AddDays(60).ToString(), "2027-03-01 23:30:00");
    EXPECT_EQ(t.AddDays(7).SecondsSince(t), 7 * 86400);
    EXPECT_EQ(t.Date().ToString(), "2026-12-31 00:00:00");
    EXPECT_LT(DateTime::ParseOrMin("2026-09-30 00:00:00"), DateTime::ParseOrMin("2026-10-02 00:00:00"));
}
