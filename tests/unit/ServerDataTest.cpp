// Server records: messages and connect rewards from database snapshots, expiry, and the
// snapshot of a REST reply.

#include <gtest/gtest.h>

#include "TestEngine.h"
#include "data/JsonConverter.h"
#include "data/Locale.h"

using Platform::DataSnapshot;
using Platform::DateTime;
using Server::Data::ConnectReward;
using Server::Data::Message;

namespace {
// Builds one message body with no "id" field, so the ids checked below come from the key the
// record is stored under. The stamp is pasted in unescaped: a quote or backslash in it would break
// the JSON.
std::string MessageJson(int type, const std::string& tm, int expireDay = 7) {
    return R"({"type": )" + std::to_string(type) + R"(, "msg": "hello", "tm": ")" + tm +
           R"(", "expire_day": )" + std::to_string(expireDay) + R"(, "cash": 10})";
}

// Keeps the list's order, so one comparison checks both which messages are present and how they
// are sorted.
std::vector<std::string> Ids(const std::vector<Message>& list) {
    std::vector<std::string> ids;
    for (const auto& m : list)
        ids.push_back(m.id);
    return ids;
}
} // namespace

TEST_F(DataTest, MessagesOfUnknownTypeAreDropped) {
    // Only "a" has a type the parser accepts; 0, 12 and -3 lie outside the known range and cost
    // just their own record. The null and the text entry are no records at all and leave no
    // msgType line.
    auto snapshot = DataSnapshot::FromRestReply(
        "uid", "{\"a\": " + MessageJson(1, "2026-01-01 00:00:00") +
                   ", \"b\": " + MessageJson(0, "2026-01-01 00:00:00") +
                   ", \"c\": " + MessageJson(12, "2026-01-01 00:00:00") + ", \"d\": " +
                   MessageJson(-3, "2026-01-01 00:00:00") + ", \"e\": null, \"f\": \"text\"}");
    auto& data = ServerData::singleton();
    EXPECT_TRUE(data.Parse<Message>(&snapshot));
    EXPECT_EQ(Ids(data.messageList), std::vector<std::string>{"a"});
    EXPECT_EQ(
        LogsWith("msgType - "),
        (std::vector<std::string>{"log: msgType - 0", "log: msgType - 12", "log: msgType - -3"}));
    EXPECT_EQ(LogsWith("message - "), std::vector<std::string>{"log: message - 0"});
}

TEST_F(DataTest, MessagesAreOrderedByTheirStampText) {
    // Stamps are compared as text, which matches time order because they run from year to second
    // with padded digits. The empty stamp sorts before any digit and "soon" after them, since 's'
    // is above '2'. An unreadable stamp is therefore kept here and goes only when expiry is
    // checked.
    auto snapshot = DataSnapshot::FromRestReply(
        "uid", "{\"late\": " + MessageJson(1, "2026-10-02 09:00:00") + ", \"early\": " +
                   MessageJson(2, "2026-09-30 23:00:00") + ", \"bad\": " + MessageJson(1, "soon") +
                   ", \"first\": " + MessageJson(1, "") + "}");
    auto& data = ServerData::singleton();
    data.Parse<Message>(&snapshot);
    EXPECT_EQ(Ids(data.messageList), (std::vector<std::string>{"first", "early", "late", "bad"}));

    // A new fetch replaces the list; no snapshot changes nothing.
    auto empty = DataSnapshot::FromRestReply("uid", "null");
    // The result tells the two empty cases apart: a null pointer means no answer and keeps all
    // four messages, while a reply of "null" is an answer with no messages and clears the list.
    EXPECT_FALSE(data.Parse<Message>(nullptr));
    EXPECT_EQ(data.messageList.size(), 4u);
    EXPECT_TRUE(data.Parse<Message>(&empty));
    EXPECT_TRUE(data.messageList.empty());
}

TEST_F(DataTest, ExpiredAndUnreadableMessagesAreRemoved) {
    clock->now = DateTime::FromCivil(2026, 12, 23, 10, 0, 0);
    // Stamps are offsets from the pinned clock, so the outcome does not depend on the day the test
    // runs. stamp(-7) gives 2026-12-16 10:00:00, and seven more days land exactly on now.
    auto stamp = [&](int days) { return clock->now.AddDays(days).ToString(); };
    // A reference to the list inside the singleton: rows pushed here skip Parse and its sorting,
    // and RemoveExpiredMsg works on them directly.
    auto& list = ServerData::singleton().messageList;
    auto add = [&](std::string id, std::string tm, int expireDay) {
        Message m;
        m.id = std::move(id);
        m.tm = std::move(tm);
        m.expire_day = expireDay;
        list.push_back(m);
    };
    add("eight_days_ago", stamp(-8), 7);
    add("tomorrow", stamp(1), 7);
    add("exactly_now", stamp(-7), 7); // time up to the second: gone
    add("unreadable", "12/23/2026 10:00:00", 7);
    add("six_days_ago", stamp(-6), 7);
    // Tomorrow minus two days is yesterday, so a negative span expires a message whose stamp is
    // still ahead.
    add("negative_days", stamp(1), -2);
    // So many days run past any calendar date. The sum has to count as far in the future; wrapping
    // round to the past would delete the message.
    add("huge_days", stamp(-8), 2147483647);
    EXPECT_EQ(
        ServerData::singleton().RemoveExpiredMsg(),
        (std::vector<std::string>{"eight_days_ago", "exactly_now", "unreadable", "negative_days"}));
    EXPECT_EQ(Ids(list), (std::vector<std::string>{"tomorrow", "six_days_ago", "huge_days"}));
}

TEST_F(DataTest, ParseFromKeepsTheKeyAsId) {
    // JSON null, no text, an array and a cut-off object all give an empty result instead of a
    // blank message.
    EXPECT_FALSE(Message::ParseFrom("k", "null"));
    EXPECT_FALSE(Message::ParseFrom("k", ""));
    EXPECT_FALSE(Message::ParseFrom("k", "[1]"));
    EXPECT_FALSE(Message::ParseFrom("k", "{\"type\": 1"));
    // The key passed in wins over the "id" in the body, and the unknown field is ignored without
    // rejecting the record.
    auto m = Message::ParseFrom("key-1", R"({"id": "other", "type": 2, "url": "https://example.com",
                                            "hint": "3", "unknown": true})");
    ASSERT_TRUE(m);
    EXPECT_EQ(m->id, "key-1");
    EXPECT_EQ(m->msgType(), Message::EType::URL);
    EXPECT_EQ(m->url, "https://example.com");
    EXPECT_EQ(m->hint, 0); // text where a number belongs
    EXPECT_EQ(m->accept, "");
}

TEST_F(DataTest, ConnectRewardsAccumulateById) {
    auto& rewards = ServerData::singleton().connectReward;
    auto node = DataSnapshot::FromRestReply("connect_reward", R"({
        "r1": {"begin": "2026-12-01 00:00:00", "end": "2026-12-31 00:00:00", "cash": 100,
               "hint": 2, "msg": "Welcome back"},
        "r2": {"id": "elsewhere", "cash": 5},
        "r3": [1, 2],
        "r4": "text"})");
    EXPECT_TRUE(ServerData::singleton().Parse<ConnectReward>(&node));
    // The second parse finds r1 and r2 already stored, so the size stays 2 where appending would
    // give 4. r3 and r4 are not objects and get no entry; r2 is accepted without dates.
    EXPECT_TRUE(ServerData::singleton().Parse<ConnectReward>(&node));
    ASSERT_EQ(rewards.size(), 2u);
    EXPECT_EQ(rewards.at("r1").cash, 100);
    EXPECT_EQ(rewards.at("r1").id, "r1");
    EXPECT_EQ(rewards.at("r2").id, "r2"); // the database key names it

    // Unlike the message list, stored rewards survive an empty or damaged reply, and Parse still
    // returns true. Only a null pointer gives false.
    for (const char* body : {"null", "[1, 2]", "\"text\"", "{\"r9\": "}) {
        auto other = DataSnapshot::FromRestReply("connect_reward", body);
        EXPECT_TRUE(ServerData::singleton().Parse<ConnectReward>(&other)) << body;
    }
    EXPECT_EQ(rewards.size(), 2u);
    EXPECT_FALSE(ServerData::singleton().Parse<ConnectReward>(nullptr));
}

TEST_F(DataTest, ConnectRewardBecomesAWeekLongMessage) {
    // Must come before ToMsgData, which takes the accept text from this row.
    ServerStatic::Parse<Statics::Locale>(R"([{"id": 1, "key": "MSG_ACCEPT", "en": "Take it"}])");
    clock->now = DateTime::FromCivil(2026, 12, 23, 10, 30, 0);
    ConnectReward reward{"r1", "2026-12-01 00:00:00", "2026-12-31 00:00:00", 100, 2, "Hi"};
    Message m = reward.ToMsgData();
    // Comparing the whole dump also fixes the field order. The stamp is the clock's time and not
    // the reward's begin date, so the seven days count from the conversion.
    EXPECT_EQ(KestrelUtil::RecordJson::Dump(KestrelUtil::RecordJson::Write(m)),
              R"({"id":"r1","type":7,"msg":"Hi","tm":"2026-12-23 10:30:00","expire_day":7,)"
              R"("cash":100,"hint":2,"accept":"Take it","url":""})");
}

TEST(JsonConverter, ReadsABareArrayOfRecords) {
    // There is no database key here, so the id comes from the record itself. The 7 is skipped
    // without losing its neighbours.
    auto messages = JsonConverter<Message>::ToArray(R"([{"id": "a", "cash": 5}, 7, {"id": "b"}])");
    EXPECT_EQ(Ids(messages), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(messages[0].cash, 5);
    for (const char* bad : {"", "{}", "[", "null", "[1, 2]"})
        EXPECT_TRUE(JsonConverter<Message>::ToArray(bad).empty()) << bad;
}

TEST(DataSnapshot, FromRestReply) {
    auto node = DataSnapshot::FromRestReply("messages", R"({"b": {"x": 1}, "a": [true]})");
    EXPECT_TRUE(node.exists);
    ASSERT_EQ(node.children.size(), 2u);
    EXPECT_EQ(node.children[0].key, "b"); // in the reply's order
    // The child's text is written out again in compact form: the space after the colon in the
    // reply is gone.
    EXPECT_EQ(node.children[0].rawJson, R"({"x":1})");
    EXPECT_EQ(node.children[1].rawJson, "[true]");

    for (const char* missing : {"null", "", "{", "nul"}) {
        auto none = DataSnapshot::FromRestReply("k", missing);
        EXPECT_FALSE(none.exists) << missing;
        EXPECT_EQ(none.rawJson, "") << missing;
        EXPECT_TRUE(none.children.empty()) << missing;
    }
    // Well-formed but nested 100,000 levels deep. It has to be refused like damaged text, since
    // following such nesting by recursion could exhaust the stack.
    std::string deep = std::string(100000, '[') + std::string(100000, ']');
    EXPECT_FALSE(DataSnapshot::FromRestReply("k", "{\"a\": " + deep + "}").exists);
}
