// The operators' numbers from a known set of arrivals, the rules for what they may post, and the
// kept arrivals' bounds.

#include <gtest/gtest.h>

#include "Arrivals.h"
#include "OpsNumbers.h"
#include "OpsRecords.h"

namespace {

using FindletOps::Json;

// These tests feed hand-made events and reports to the operators' code and compare the results
// with totals worked out by hand; no server or store is involved. Event and Cash build single
// events, and KnownArrivals puts them into the batches that ComputeNumbers counts. The gift and
// reward tests start from a record that is accepted and change one thing at a time, with the
// current time passed in as a fixed value. The last test takes a batch from the game's JSON to a
// stored line and back.
Json Event(const std::string& name, Json params = Json::object(),
           const std::string& time = "2026-12-23 10:00:00") {
    return {{"name", name}, {"params", params}, {"time", time}};
}

// The key differs by direction: earned coins are named under virtual_currency_name, spent ones
// under item_name.
Json Cash(const char* event, const char* key, int value, const std::string& time) {
    return Event(event, {{key, "CASH"}, {"value", value}}, time);
}

// In the results below, kDay1 is the first entry of each perDay list and kDay2 the second.
const std::string kDay1 = "2026-12-23 10:00:00", kDay2 = "2026-12-24 09:00:00";

// Two devices over two days: stages of three sizes, coins from two sources (one pair split
// across two batches), a hint bought with coins, rewarded videos in three places.
std::vector<FindletOps::AnalyticsArrival> KnownArrivals() {
    // Where coins came from is told by the event before the amount: coin_get_acquire_clear and
    // then 30 earned makes 30 from "clear". The day is that of each event's own time, not of the
    // arrival numbers 100 to 300.
    return {
        {100, "dev1",
         Json::array({Event("stage_result_start", {{"stage", "4x4_1"}}, kDay1),
                      Event("stage_result_success", {{"stage", "4x4_1"}}, kDay1),
                      Event("bonus_mission_clear", {{"stage", "4x4e1"}}, kDay1),
                      Event("coin_get_acquire_clear", {}, kDay1),
                      Cash("earn_virtual_currency", "virtual_currency_name", 30, kDay1),
                      Event("stage_result_start", {{"stage", "12x12_1"}}, kDay1),
                      Event("ex_reward_stageclear", {}, kDay1),
                      Event("coin_get_acquire_ads", {}, kDay1)})},
        // The earn event of the batch before, in a batch of its own.
        {101, "dev1",
         Json::array({Cash("earn_virtual_currency", "virtual_currency_name", 60, kDay1)})},
        {200, "dev2",
         Json::array({Event("stage_result_start", {{"stage", "4x4_1"}}, kDay2),
                      Event("item_hint_purchase", {{"stage", "4x4_1"}}, kDay2),
                      Cash("spend_virtual_currency", "item_name", 25, kDay2),
                      Event("coin_get_acquire_ads_shop", {}, kDay2),
                      Cash("earn_virtual_currency", "virtual_currency_name", 20, kDay2),
                      Event("ex_reward_daily_bonus", {}, kDay2),
                      Event("ex_reward_stageclear", {}, kDay2),
                      // Hints are not coins; an amount the game cannot send counts nothing.
                      Event("earn_virtual_currency",
                            {{"virtual_currency_name", "HINT"}, {"value", 3}}, kDay2),
                      Cash("earn_virtual_currency", "virtual_currency_name", -500, kDay2)})},
        {300, "dev1", Json::array({Event("stage_result_start", {{"stage", "6x6_2"}}, kDay2)})},
    };
}

// Gives the first row that matches, or null. Indexing the returned null yields another null, so a
// missing row fails the comparison without a crash. Each row must have the key, since operator[]
// on a const object requires it.
Json Row(const Json& rows, const char* key, const Json& value) {
    for (auto& row : rows)
        if (row[key] == value) return row;
    return nullptr;
}

TEST(OpsNumbersTest, AKnownSetOfEventsGivesItsTotals) {
    Json numbers = FindletOps::ComputeNumbers(KnownArrivals(), {});
    // On the second day dev2 plays, and dev1 comes back with the 6x6 stage, which makes two.
    EXPECT_EQ(
        numbers["activeDevices"],
        Json::parse(R"([{"day":"2026-12-23","devices":1},{"day":"2026-12-24","devices":2}])"));
    // Both devices started 4x4_1, and only dev1 cleared it. The bonus stage "4x4e1" counts as a
    // mission of the same grid, so the size must be read from either form of name.
    EXPECT_EQ(Row(numbers["funnel"], "grid", 4),
              Json::parse(R"({"grid":4,"started":2,"cleared":1,"mission":1})"));
    EXPECT_EQ(Row(numbers["funnel"], "grid", 6)["started"], 1);
    // "12x12_1" has to be read as 12, with both digits.
    EXPECT_EQ(Row(numbers["funnel"], "grid", 12)["started"], 1);
    EXPECT_EQ(numbers["funnel"].size(), 5u); // every grid size, played or not

    const Json& coins = numbers["coins"];
    EXPECT_EQ(coins["days"], Json::parse(R"(["2026-12-23","2026-12-24"])"));
    // perDay runs parallel to days, with a 0 for a day on which the source paid nothing.
    EXPECT_EQ(Row(coins["earned"], "source", "clear"),
              Json::parse(R"({"source":"clear","perDay":[30,0],"total":30})"));
    // coin_get_acquire_ads ends batch 100 and its 60 coins arrive in batch 101, so the source has
    // to be remembered for the device from one batch to the next.
    EXPECT_EQ(Row(coins["earned"], "source", "ads")["total"], 60);
    EXPECT_EQ(Row(coins["earned"], "source", "ads_shop")["perDay"], Json::parse("[0,20]"));
    EXPECT_EQ(Row(coins["spent"], "source", "hint"),
              Json::parse(R"({"source":"hint","perDay":[0,25],"total":25})"));
    // The row is there even at zero. Neither the 3 hints nor the -500 may show up here, and each
    // real amount has found its source.
    EXPECT_EQ(Row(coins["earned"], "source", "other")["total"], 0);

    // stageclear has one video from each device. The shop's comes from coin_get_acquire_ads_shop,
    // as there is no ex_reward event for it, while dev1's coin_get_acquire_ads adds no placement.
    EXPECT_EQ(
        numbers["rewardedVideos"],
        Json::parse(R"([{"placement":"daily_bonus","count":1},{"placement":"shop","count":1},)"
                    R"({"placement":"stageclear","count":2}])"));
}

TEST(OpsNumbersTest, ErrorReportsGroupByCallStackWithCountsAndFirstAndLastTimes) {
    // The times are out of order on purpose: the earliest, 500, comes last in the list and the
    // latest, 3000, second.
    std::vector<FindletOps::ErrorArrival> reports = {
        {1000, "NullReference in A", "at A\nat Main"},
        {3000, "NullReference in A (again)", "at A\nat Main"},
        {2000, "Boom", "at B"},
        {500, "NullReference in A", "at A\nat Main"},
    };
    Json errors = FindletOps::ComputeNumbers({}, reports)["errors"];
    // The stack alone decides the group, so the report worded "(again)" joins the other two.
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_EQ(errors[0]["stack"], "at A\nat Main");
    EXPECT_EQ(errors[0]["count"], 3);
    EXPECT_EQ(errors[0]["condition"], "NullReference in A");
    // First and last are the smallest and largest times of the group, whatever order the reports
    // came in.
    EXPECT_EQ(errors[0]["first"], FindletOps::FormatTime(500));
    EXPECT_EQ(errors[0]["last"], FindletOps::FormatTime(3000));
    EXPECT_EQ(errors[1]["count"], 1);
}

TEST(OpsNumbersTest, TheTextFormKeepsControlCharactersOfDevicesOffTheTerminal) {
    // \x1b and \x07 are the escape and bell characters, and the bytes c2 9b are U+009B, a control
    // character in UTF-8 form. The literal is split before "A" because a hex escape would
    // otherwise take the A as one more digit.
    std::string text =
        FindletOps::NumbersText(FindletOps::ComputeNumbers({}, {{1, "\x1b]0;owned\x07red",
                                                                 "at \xc2\x9b"
                                                                 "A"}}));
    EXPECT_EQ(text.find('\x1b'), std::string::npos);
    EXPECT_EQ(text.find("\xc2\x9b"), std::string::npos);
    // Each control character becomes one question mark, and the printable text around it stays.
    EXPECT_NE(text.find("?]0;owned?red"), std::string::npos);
}

TEST(OpsRecordsTest, GiftsTheGameCannotTakeAreRefusedWithOneLine) {
    const std::time_t now = *FindletOps::ParseTime("2027-01-04 12:00:00");
    struct Case {
        const char* name;
        // A plain function pointer is enough, as the lambdas capture nothing.
        void (*change)(FindletOps::GiftMessage&);
        const char* refusal; // nullptr: accepted
    };
    // A refusal is given as a part of its line. Some values are picked to be just plausible:
    // 3000000000 is over the signed 32-bit maximum of 2147483647, and 2027-02-30 has the form of a
    // date but no such day exists. With the usual 7 days, a gift of 2026-12-01 ran out weeks
    // before now.
    const Case cases[] = {
        {"plain coins", [](auto&) {}, nullptr},
        {"url by number",
         [](auto& g) {
             // "2" is the number that GiftJson writes for "url". The scheme in capitals must be
             // accepted too.
             g.type = "2";
             g.address = "HTTPS://example.com/a";
         },
         nullptr},
        {"mailto",
         [](auto& g) {
             g.type = "report";
             g.address = "mailto:help@example.com";
         },
         nullptr},
        {"unknown type", [](auto& g) { g.type = "12"; }, "unknown message type"},
        {"type none", [](auto& g) { g.type = "0"; }, "unknown message type"},
        {"a local type", [](auto& g) { g.type = "reward_connect"; }, "made by the game itself"},
        {"negative coins", [](auto& g) { g.coins = -1; }, "coins must not be negative"},
        {"too many coins", [](auto& g) { g.coins = 3000000000LL; }, "coins must be at most"},
        {"hints", [](auto& g) { g.hints = 2; }, "pays coins only"},
        {"negative hints", [](auto& g) { g.hints = -2; }, "hints must not be negative"},
        {"javascript", [](auto& g) { g.address = "javascript:alert(1)"; },
         "not an http, https or mailto"},
        {"file", [](auto& g) { g.address = "file:///etc/passwd"; }, "not an http, https or mailto"},
        {"space in address", [](auto& g) { g.address = "https://a b"; }, "spaces or control"},
        {"past expiry", [](auto& g) { g.time = "2026-12-01 00:00:00"; }, "which is past"},
        {"no expiry days", [](auto& g) { g.expireDays = 0; }, "expiry must be 1 to"},
        {"not a date", [](auto& g) { g.time = "2027-02-30 10:00:00"; }, "is not a date-time"},
        {"empty text", [](auto& g) { g.text = ""; }, "text is empty"},
        {"bad utf-8", [](auto& g) { g.text = "\xff"; }, "not valid UTF-8"},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new gift for each row, valid with just this text and these coins, so a refusal can
        // only come from the row's own change.
        FindletOps::GiftMessage gift;
        gift.text = "A gift";
        gift.coins = 10;
        c.change(gift);
        auto refusal = FindletOps::CheckGift(gift, now);
        if (!c.refusal) {
            EXPECT_FALSE(refusal) << *refusal;
            continue;
        }
        // Stops the test before an empty result is read in the lines below.
        ASSERT_TRUE(refusal);
        EXPECT_NE(refusal->find(c.refusal), std::string::npos) << *refusal;
        // The refusal must fit on one line, so it may not carry a line break.
        EXPECT_EQ(refusal->find('\n'), std::string::npos);
    }
}

TEST(OpsRecordsTest, AGiftAndAConnectRewardAreWrittenAsTheGameReadsThem) {
    const std::time_t now = *FindletOps::ParseTime("2027-01-04 12:00:00");
    FindletOps::GiftMessage gift;
    gift.type = "url";
    gift.text = "News";
    gift.coins = 5;
    gift.address = "https://example.com/";
    // Time and expiry are left unset here: the time becomes now and the expiry 7 days. The type is
    // written as a number.
    EXPECT_EQ(FindletOps::GiftJson(gift, now),
              Json::parse(R"({"type":2,"msg":"News","tm":"2027-01-04 12:00:00","expire_day":7,)"
                          R"("cash":5,"hint":0,"accept":"OK","url":"https://example.com/"})"));

    // The fields in order are id, begin, end, coins, hints and text. An empty begin means from now
    // on, as the JSON below shows, and the id is not part of that JSON.
    FindletOps::ConnectRewardRecord reward{"winter27", "", "2027-02-01 00:00:00", 0, 2, "Hi"};
    EXPECT_FALSE(FindletOps::CheckConnectReward(reward, now));
    EXPECT_EQ(FindletOps::ConnectRewardJson(reward, now),
              Json::parse(R"({"begin":"2027-01-04 12:00:00","end":"2027-02-01 00:00:00",)"
                          R"("cash":0,"hint":2,"msg":"Hi"})"));
    for (auto [change, refusal] :
         std::vector<std::pair<void (*)(FindletOps::ConnectRewardRecord&), const char*>>{
             {[](auto& r) { r.hints = 0; }, "neither coins nor hints"},
             {[](auto& r) { r.id = "a/b"; }, "is not 1 to 64"},
             {[](auto& r) {
                  // Both dates lie after now, so only their order can be refused.
                  r.begin = "2027-03-01 00:00:00";
                  r.end = "2027-02-15 00:00:00";
              },
              "ends before it begins"},
             {[](auto& r) {
                  // Here the order is right and the end is before now, so only the past end is
                  // left to refuse.
                  r.begin = "2026-01-01 00:00:00";
                  r.end = "2026-02-01 00:00:00";
              },
              "is past"},
             {[](auto& r) { r.coins = -3; }, "must not be negative"},
             {[](auto& r) { r.coins = 5; }, "coins or hints"},
         }) {
        // Works on a copy, so one change does not carry over into the next. Setting coins to 5,
        // for instance, is refused because the copy still has its 2 hints.
        auto changed = reward;
        change(changed);
        auto line = FindletOps::CheckConnectReward(changed, now);
        ASSERT_TRUE(line) << refusal;
        EXPECT_NE(line->find(refusal), std::string::npos) << *line;
    }
}

TEST(ArrivalsTest, OnlyWhatTheGameSendsIsKeptAndItsLinesReadBack) {
    FindletOps::ArrivalLimits limits;
    // Small limits, so that short texts reach them.
    limits.maxLineBytes = 400;
    limits.maxReportTextBytes = 8;
    // Neither entry is an event, so nothing is left to keep and the whole batch is refused.
    EXPECT_FALSE(FindletOps::ReadAnalyticsBatch({{"events", Json::array({1, "x"})}}, 5, limits));
    EXPECT_FALSE(
        FindletOps::ReadAnalyticsBatch({{"events", {{"name", std::string(500, 'x')}}}}, 5, limits));
    EXPECT_FALSE(FindletOps::ReadErrorReport("not json", 5, limits));
    // A report needs its second attachment, the call stack; a condition alone is refused.
    EXPECT_FALSE(FindletOps::ReadErrorReport(R"({"attachments":[{"text":"c"}]})", 5, limits));

    auto batch = FindletOps::ReadAnalyticsBatch(
        {{"device", "d1"}, {"events", {Event("x"), {{"name", 7}}}}}, 5, limits);
    ASSERT_TRUE(batch);
    // Written to a line and read back, as a later start would find it.
    auto again = FindletOps::ArrivalFromLine(FindletOps::ArrivalLine(*batch));
    ASSERT_TRUE(again);
    auto& events = std::get<FindletOps::AnalyticsArrival>(*again).events;
    EXPECT_EQ(events.size(), 1u); // the event without a name is left out
    EXPECT_EQ(std::get<FindletOps::AnalyticsArrival>(*again).device, "d1");

    // Texts are cut to their bound, never inside a UTF-8 sequence.
    auto report = FindletOps::ReadErrorReport(
        R"({"attachments":[{"text":"abéééé"},{"text":"at A"}]})", 9, limits);
    ASSERT_TRUE(report);
    // The text is 10 bytes, as each é takes two. The limit of 8 keeps a, b and three é (2 + 6),
    // and the ellipsis is added on top of that.
    EXPECT_EQ(std::get<FindletOps::ErrorArrival>(*report).condition, "abééé…");
    // A line cut off in the middle gives no arrival instead of an exception.
    EXPECT_FALSE(FindletOps::ArrivalFromLine(R"({"kind":"analytics","arr)"));
}

} // namespace
