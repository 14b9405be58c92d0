// The inbox row rules: remaining and waiting times (span components, not totals), the expired
// entry, the last minute before a gift is ready, and what each kind shows beside its text.
#include <gtest/gtest.h>

#include "CaseName.h"
#include "meta/MessageCell.h"

using MetaGame::MessageCell;
using Platform::DateTime;
using Server::Data::Message;

namespace {

// Checks MessageCell::Describe on its own, with no engine or scene: a message and a fixed current
// time go in, a view comes out. Each table row gives the message's time as an offset from that
// fixed time, and the test builds the message and compares the view field by field. A last test
// passes a time that cannot be parsed.
const DateTime kNow = DateTime::FromCivil(2026, 12, 23, 10, 0, 0);

// A positive offset is a wait until the message is ready. A negative one is its age, and the time
// left is then expireDays * 86400 + offsetSeconds.
struct RowCase {
    const char* name;
    int type;
    int64_t offsetSeconds; // tm - now
    int expireDays;
    int cash;
    const char* timeKey;
    int64_t number;
    bool buttonOn;
    bool expired;
    bool timeShown;
    bool giftIcon;
    int coinIcon; // 1 shown, 0 hidden
};

constexpr int64_t kMin = 60, kHour = 3600, kDay = 86400;

// Numbers are cut down to the largest unit, not rounded: a wait of 86400 - 60 = 86340 s is 23 h 59
// min and shows 23 hours. For the time left, -(7 days - 59 min - 30 s) leaves 59 min 30 s and
// shows 59 minutes. The 30 s rows pin both edges: a gift 30 s short of ready can already be taken,
// and an entry with 30 s left already counts as expired.
const RowCase kRows[] = {
    {"gift a minute after start waits 23 hours", 6, kDay - kMin, 7, 50, "MSG_GET_HOURS", 23, false,
     false, true, true, 0},
    {"gift 30 s before it is ready can be taken", 6, 30, 7, 50, "", 0, true, false, true, true, 0},
    {"gift 3 days 5 hours away shows days", 7, 3 * kDay + 5 * kHour, 7, 50, "MSG_GET_DAYS", 3,
     false, false, true, true, 0},
    {"wait of 1 h 42 min shows the hour part", 8, kHour + 42 * kMin, 7, 10, "MSG_GET_HOURS", 1,
     false, false, true, false, 1},
    {"wait of 42 min shows minutes", 8, 42 * kMin, 7, 10, "MSG_GET_MINS", 42, false, false, true,
     false, 1},
    {"taken a day ago of seven shows 6 days", 6, -kDay, 7, 50, "MSG_REMAIND_DAYS", 6, true, false,
     true, true, 0},
    {"last 5 h 10 min shows 5 hours", 1, -(7 * kDay - 5 * kHour - 10 * kMin), 7, 50,
     "MSG_REMAIND_HOURS", 5, true, false, true, false, 1},
    {"last 59 min shows minutes", 1, -(7 * kDay - 59 * kMin - 30), 7, 0, "MSG_REMAIND_MINS", 59,
     true, false, true, false, 0},
    {"7 days and 30 s old is expired", 6, -(7 * kDay + 30), 7, 50, "MSG_EXPIRED", 0, true, true,
     true, true, 0},
    {"last 30 s is expired", 8, -(7 * kDay - 30), 7, 10, "MSG_EXPIRED", 0, true, true, true, false,
     1},
    {"advert entry never expires and shows its coins", 3, 0, -1, 20, "", 0, true, false, false,
     false, 1},
    {"review entry shows no icon", 5, -kDay, 3, 0, "MSG_REMAIND_DAYS", 2, true, false, false, false,
     0},
};

class MessageRowTest : public testing::TestWithParam<RowCase> {};

TEST_P(MessageRowTest, Describe) {
    const RowCase& c = GetParam();
    Message m;
    m.id = "x";
    m.type = c.type;
    // The time is passed as text, so Describe has to parse it back before it can compare.
    m.tm = kNow.AddSeconds(c.offsetSeconds).ToString();
    m.expire_day = c.expireDays;
    m.cash = c.cash;
    MessageCell::View v = MessageCell::Describe(m, kNow);
    EXPECT_EQ(v.timeKey, c.timeKey);
    // The number has a meaning only beside a running time. Rows with an empty key or an expired
    // entry hold 0 as a filler, which is not compared.
    if (!v.timeKey.empty() && !v.expired) {
        EXPECT_EQ(v.timeNumber, c.number);
    }
    EXPECT_EQ(v.buttonOn, c.buttonOn);
    EXPECT_EQ(v.expired, c.expired);
    EXPECT_EQ(v.timeShown, c.timeShown);
    EXPECT_EQ(v.giftIcon, c.giftIcon);
    EXPECT_EQ(v.coinIcon, c.coinIcon);
}

INSTANTIATE_TEST_SUITE_P(Rows, MessageRowTest, testing::ValuesIn(kRows), NameOfCase<RowCase>);

// The entry has a seven-day limit, yet a time that cannot be parsed must not be taken for an old
// one, or the player would lose the entry.
TEST(MessageRowTest, UnreadableTimeShowsNoTimeAndCanBeTaken) {
    Message m;
    m.type = 1;
    m.tm = "soon";
    m.expire_day = 7;
    MessageCell::View v = MessageCell::Describe(m, kNow);
    EXPECT_TRUE(v.timeKey.empty());
    EXPECT_TRUE(v.buttonOn);
    EXPECT_FALSE(v.expired);
}

} // namespace
