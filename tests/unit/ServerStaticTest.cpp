// Loading the versioned static tables, the table store and the keyed lookups of its tables.

#include <functional>
#include <gtest/gtest.h>
#include <optional>

#include "TestEngine.h"
#include "data/DailyBonus.h"
#include "data/GameSystems.h"
#include "data/Locale.h"
#include "data/MessageReward.h"
#include "data/Mission.h"
#include "data/RemoteConfig.h"
#include "data/Systems.h"
#include "platform/Random.h"

using Server::Static::DailyBonus;
using Server::Static::GameSystems;
using Server::Static::Mission;
using Statics::Systems;

// For tests that go through the loader component and the frame loop. The plain DataTest cases
// below hand table text straight to ServerStatic::Parse.
class StaticLoadTest : public DataTest {
protected:
    // A loader in the scene, as the first scene carries it.
    App::Database* AddLoader() {
        // Adding the component has to make it the singleton, because the static
        // App::Database::Load is called without naming a loader.
        auto* loader = engine->root()->CreateChild("Database")->AddComponent<FLDatabase>();
        EXPECT_EQ(App::Database::singleton, loader);
        return loader;
    }

    // Needs a loader in the scene first. The optional separates "not called back yet" from a
    // reported failure: it returns empty if three frames pass without an answer, and the callers'
    // comparisons with true or false then fail.
    std::optional<bool> LoadAndWait() {
        std::optional<bool> result;
        App::Database::Load([&result](bool ok) { result = ok; });
        EXPECT_FALSE(result) << "the loader calls back a frame later";
        for (int i = 0; i < 3 && !result; ++i)
            engine->Frame(1.0 / 60);
        return result;
    }
};

TEST_F(StaticLoadTest, LoadsExactlyTheTablesTheVersionFileNames) {
    // A table's file name is its name plus its version, so "locale": 12 reads locale12.json.
    // "systems" is named with 1 and then 3, and the value "old" in systems1.json would show if the
    // first were used. unknown_table has a file but no matching table and must not fail the load;
    // missions1.json exists but is not named.
    UseResources({
        // A repeated name takes its last version, as in any JSON reader.
        {"text/statics/versions.json",
         R"({"systems": 1, "locale": 12, "unknown_table": 1, "systems": 3})"},
        {"text/statics/systems3.json",
         R"([{"id": 5, "key": "HELP_TO", "value": "help@example.com"}])"},
        {"text/statics/systems1.json", R"([{"id": 5, "key": "HELP_TO", "value": "old"}])"},
        {"text/statics/locale12.json", R"([{"id": 1, "key": "GIFT", "en": "Gift"}])"},
        {"text/statics/unknown_table1.json", R"([{"id": 1}])"},
        {"text/statics/missions1.json", R"([{"id": 1, "time": 30, "reward": 5}])"},
    });
    AddLoader();
    EXPECT_EQ(LoadAndWait(), true);
    EXPECT_TRUE(ServerStatic::initialized);
    EXPECT_EQ(Systems::Get(Systems::ID::HELP_TO), "help@example.com");
    EXPECT_EQ(KestrelUtil::ExtensionMethod::Locale("GIFT"), "Gift");
    // A table that was never loaded reads as null and as an empty key list. The two reads together
    // leave one log line.
    EXPECT_EQ(ServerStatic::Get<Mission>(1), nullptr); // not named in the version file
    EXPECT_TRUE(ServerStatic::GetKeys<Mission>().empty());
    EXPECT_EQ(LogsWith("Table not loaded with Server.Static.Mission").size(), 1u);

    // Loaded once per process: a second call answers at once without reading anything.
    std::filesystem::remove_all(ownResources);
    std::optional<bool> again;
    // No frame is run before the check, so the callback has to fire inside Load itself this time,
    // unlike the first load.
    App::Database::Load([&again](bool ok) { again = ok; });
    EXPECT_EQ(again, true);
}

TEST_F(StaticLoadTest, MissingTableFilesAreSkippedSilently) {
    // Version 2 of systems is named but has no file. The missions table after it still loads and
    // the overall result stays true.
    UseResources({
        {"text/statics/versions.json", R"({"systems": 2, "missions": 1})"},
        {"text/statics/missions1.json", R"([{"id": 1, "time": 30, "reward": 5}])"},
    });
    AddLoader();
    EXPECT_EQ(LoadAndWait(), true);
    EXPECT_EQ(ServerStatic::Get<Mission>(1)->time, 30);
    EXPECT_TRUE(LogsWith("error").empty());
    EXPECT_TRUE(LogsWith("warning").empty());
}

TEST_F(StaticLoadTest, UnusableVersionFileFailsTheLoad) {
    // The empty string stands for no version file at all; the others are an array, a cut-off
    // object and a bare string. systems1.json is there in all four rounds, so the failure can only
    // come from the version file.
    for (const char* versions : {"", "[1, 2]", "{\"systems\": ", "\"systems\""}) {
        std::map<std::string, std::string> files{{"text/statics/systems1.json", "[]"}};
        if (*versions) files["text/statics/versions.json"] = versions;
        UseResources(files);
        AddLoader();
        EXPECT_EQ(LoadAndWait(), false) << versions;
        // Has to stay false after a failure: once it is set, Load answers at once and a later
        // attempt would read nothing.
        EXPECT_FALSE(ServerStatic::initialized);
        EXPECT_FALSE(LogsWith("text/statics/versions is missing or not an object").empty());
    }
}

TEST_F(StaticLoadTest, VersionFileNamesAtMostTheCap) {
    // "systems" first and "locale" past the cap, with filler names between them.
    std::string versions = R"({"systems": 1)";
    // With a cap of 256 the loop adds fillers 2 to 260, which is 259 names. "systems" is then the
    // first of 261 and "locale" the last, five past the cap. The fillers have no files, which is
    // no error.
    for (size_t i = 2; i < App::Database::kMaxTables + 5; ++i)
        versions += ", \"filler" + std::to_string(i) + "\": 1";
    versions += R"(, "locale": 1})";
    UseResources({
        {"text/statics/versions.json", versions},
        {"text/statics/systems1.json", R"([{"id": 5, "key": "HELP_TO", "value": "help"}])"},
        {"text/statics/locale1.json", R"([{"id": 1, "key": "GIFT", "en": "Gift"}])"},
    });
    AddLoader();
    EXPECT_EQ(LoadAndWait(), true);
    EXPECT_EQ(Systems::Get(Systems::ID::HELP_TO), "help");
    // locale1.json exists and is sound, so only the cap can explain the missing row.
    EXPECT_EQ(Statics::Locale::Get("GIFT"), nullptr);
    // One line covers all the names past the cap. The number is spelled out here while the loop
    // uses kMaxTables, so a new cap needs a new text.
    EXPECT_EQ(LogsWith("error: [App.Database] text/statics/versions names more than 256 tables; "
                       "only the first 256 are loaded")
                  .size(),
              1u);
}

// Values of the wrong kind read as blank and rows that would pay, charge or wait a negative
// amount are skipped; each table says so in one warning that names the rows and fields.
TEST_F(DataTest, WrongTableValuesAreSaidOncePerTable) {
    using Server::Static::MessageReward;
    // Two kinds of fault with different outcomes. A value that cannot be read (rows 1 and 2)
    // becomes 0 and the row stays; a negative amount (rows 3 and 4) drops the whole row. Row 5 is
    // sound. The last row has no usable id, so it is not stored, and the warning names it by its
    // position counted from 0.
    const std::string gifts = R"([
        {"id": 1, "reward_type": 1, "cnt": "fifty", "time_min": 0},
        {"id": 2, "reward_type": 1, "cnt": 1e20, "time_min": 9223372036854775807},
        {"id": 3, "reward_type": 2, "cnt": -7, "time_min": 60},
        {"id": 4, "reward_type": 2, "cnt": 3, "time_min": -1},
        {"id": 5, "reward_type": 2, "cnt": 3, "time_min": 1440},
        {"id": "six", "cnt": 1}
    ])";
    ServerStatic::Parse<MessageReward>(gifts);
    EXPECT_EQ(ServerStatic::GetKeys<MessageReward>(), (std::vector<int32_t>{1, 2, 5}));
    EXPECT_EQ(ServerStatic::Get<MessageReward>(1)->cnt, 0);
    EXPECT_EQ(ServerStatic::Get<MessageReward>(2)->cnt, 0);
    EXPECT_EQ(ServerStatic::Get<MessageReward>(2)->time_min, 0);
    // Comparing the complete log proves that nothing else was written. Faults in one row are
    // joined by commas and rows by semicolons.
    EXPECT_EQ(logs, std::vector<std::string>{
                        "warning: [ServerStatic] Server.Static.MessageReward: "
                        "row 1 \"cnt\": \"fifty\" is not an integer, read as blank; "
                        "row 2 \"cnt\": 1e+20 is out of range, read as blank, "
                        "\"time_min\": 9223372036854775807 is out of range, read as blank; "
                        "row 3 \"cnt\": -7 is negative, row skipped; "
                        "row 4 \"time_min\": -1 is negative, row skipped; "
                        "row at index 5 \"id\": \"six\" is not an integer, read as blank"});
    logs.clear();
    ServerStatic::Parse<MessageReward>(gifts); // read again: said already
    EXPECT_TRUE(logs.empty());

    struct Case {
        const char* what;
        // A callable, because the row type is a template argument of Parse and differs between the
        // cases.
        std::function<void()> parse;
        std::string warning; // the part after the table name
    } cases[] = {
        {"a chance that is not a number",
         [] {
             // The unreadable chance counts as 0, so the shares also sum to 0. That second fault
             // is reported in the same warning, and the only row takes the whole draw.
             ServerStatic::Parse<DailyBonus>(
                 R"([{"id": 1, "reward_type": 1, "cnt": 5, "probability": "high"}])");
         },
         "Server.Static.DailyBonus: row 1 \"probability\": \"high\" is not a number, read as "
         "blank; the shares sum to 0, not 1: the rest of every draw gives row 1"},
        {"a mission that pays less than nothing",
         [] { ServerStatic::Parse<Mission>(R"([{"id": 1, "time": 30, "reward": -5}])"); },
         "Server.Static.Mission: row 1 \"reward\": -5 is negative, row skipped"},
        {"prices in text",
         [] {
             // One negative part is enough to skip a row: "0;0;-30" goes although its first two
             // amounts are fine. "fifty" is merely read as 0 and its row stays. Row 20 is sound
             // and must not appear in the warning. In row 21 it is the key that fails, not the
             // value.
             ServerStatic::Parse<GameSystems>(R"([
                 {"id": 7, "key": "PLAY_COST", "value": "0;0;-30"},
                 {"id": 11, "key": "BUY_HINT_CNT", "value": "fifty"},
                 {"id": 12, "key": "BUY_HINT_COST", "value": "-5"},
                 {"id": 20, "key": "UNLOCK_STAGE_COST", "value": "30"},
                 {"id": 21, "key": "NO_SUCH_KEY", "value": "1"}])");
         },
         "Server.Static.GameSystems: row 7 \"value\": \"0;0;-30\" holds a negative amount, row "
         "skipped; row 11 \"value\": \"fifty\" is not an integer, read as 0; row 12 "
         "\"value\": \"-5\" holds a negative amount, row skipped; row 21 \"key\": "
         "\"NO_SUCH_KEY\" names no value, read as blank"},
        {"a coin reward in text",
         [] {
             // Both rows hold "-20", but only AD_REWARD is checked as an amount, so the warning
             // must not mention HELP_TO.
             ServerStatic::Parse<Systems>(R"([{"id": 7, "key": "AD_REWARD", "value": "-20"},
                 {"id": 5, "key": "HELP_TO", "value": "-20"}])");
         },
         "Statics.Systems: row 7 \"value\": \"-20\" holds a negative amount, row skipped"},
    };
    for (const auto& c : cases) {
        // Cleared for each case, so the whole log must equal that case's single warning.
        logs.clear();
        c.parse();
        EXPECT_EQ(logs, std::vector<std::string>{"warning: [ServerStatic] " + c.warning}) << c.what;
    }
    // The tables are still loaded after the loop. A skipped row reads as null by id, and a skipped
    // setting as empty text.
    EXPECT_EQ(ServerStatic::Get<Mission>(1), nullptr);
    EXPECT_EQ(GameSystems::Get(GameSystems::ID::BUY_HINT_COST), "");
    EXPECT_EQ(GameSystems::Get(GameSystems::ID::UNLOCK_STAGE_COST), "30");
    EXPECT_EQ(Systems::Get(Systems::ID::AD_REWARD), "");
    EXPECT_EQ(Systems::Get(Systems::ID::HELP_TO), "-20"); // a text, not an amount
}

TEST_F(DataTest, ATableFullOfFaultsGivesOneBoundedWarning) {
    std::string rows = "[";
    // Each of the 500 rows has a fault of 300 characters. Quoted in full they would pass 150,000
    // characters, so the limit below holds only if both the quoted values and the number of named
    // rows are cut.
    for (int id = 1; id <= 500; ++id)
        rows += (id > 1 ? "," : "") + std::string("{\"id\": ") + std::to_string(id) +
                ", \"time\": \"" + std::string(300, 'x') + "\"}";
    rows += "]";
    ServerStatic::Parse<Mission>(rows);
    // Stops the test here if there is no line, since logs[0] is read next.
    ASSERT_EQ(logs.size(), 1u);
    EXPECT_LT(logs[0].size(), 4000u);
    // 500 faulty rows less 480 leaves 20 that are named.
    EXPECT_NE(logs[0].find("; and 480 more rows"), std::string::npos);
    // The cap applies to the warning only: all rows are stored, with their unreadable time left
    // blank.
    EXPECT_EQ(ServerStatic::GetKeys<Mission>().size(), 500u);
}

TEST_F(DataTest, ParseStoresRowsByPositiveIdInFileOrder) {
    // Rows with id 0, no id, a negative id or an id in quotes are dropped, as is the bare text.
    // 7.0 is accepted because it is a whole number. The second row with id 5 changes neither the
    // stored row nor its place, which gives the keys 5, 2, 7.
    ServerStatic::Parse<Mission>(R"([
        {"id": 5, "time": 500, "reward": 50},
        {"id": 0, "time": 1},
        {"time": 2},
        {"id": 2, "time": 200, "reward": 20},
        {"id": 5, "time": 999},
        {"id": -3, "time": 3},
        "not a row",
        {"id": "9", "time": 9},
        {"id": 7.0, "time": 700}
    ])");
    EXPECT_EQ(ServerStatic::GetKeys<Mission>(), (std::vector<int32_t>{5, 2, 7}));
    EXPECT_EQ(ServerStatic::Get<Mission>(5)->time, 500); // the first of two rows with id 5
    EXPECT_EQ(ServerStatic::Get<Mission>(2)->reward, 20);
    EXPECT_EQ(ServerStatic::Get<Mission>(0), nullptr);
    EXPECT_EQ(ServerStatic::Get<Mission>(9), nullptr);
    EXPECT_EQ(ServerStatic::Get<Mission>(4), nullptr);
}

TEST_F(DataTest, DamagedTableTextKeepsTheEarlierRows) {
    ServerStatic::Parse<Mission>(R"([{"id": 1, "time": 30, "reward": 5}])");
    // Two of these carry a row 1 with time 99, so a parser that stored rows before it had checked
    // the whole text would show 99 instead of 30. "\"[]\"" is a JSON string that merely contains
    // an array, and the text after it starts with bytes that are not valid UTF-8.
    const char* damaged[] = {
        R"({"id": 1, "time": 99})",
        R"([{"id": 1, "time": 99)",
        "null",
        "12",
        "\"[]\"",
        "\xff\xfe[]",
        "[1,]",
    };
    for (const char* text : damaged) {
        logs.clear();
        ServerStatic::Parse<Mission>(text);
        EXPECT_EQ(logs, std::vector<std::string>{"error: !!!"}) << text;
        EXPECT_EQ(ServerStatic::Get<Mission>(1)->time, 30) << text;
    }
    logs.clear();
    // No text and an empty array are different inputs: the first leaves the stored row alone, the
    // second replaces the table with nothing.
    ServerStatic::Parse<Mission>(""); // no text: nothing happens
    EXPECT_TRUE(logs.empty());
    EXPECT_EQ(ServerStatic::GetKeys<Mission>().size(), 1u);
    ServerStatic::Parse<Mission>("[]"); // an empty array empties the table
    EXPECT_TRUE(ServerStatic::GetKeys<Mission>().empty());
}

TEST_F(DataTest, RowsDecodeTheirOwnAndTheBaseColumns) {
    ServerStatic::Parse<DailyBonus>(
        R"([{"id": 1, "value": "v", "reward_type": 2, "cnt": 3, "probability": 0.25}])");
    const DailyBonus* row = ServerStatic::Get<DailyBonus>(1);
    EXPECT_EQ(row->value, "v");
    // The column holds the plain number 2; rewardType() is what turns it into the enum value.
    EXPECT_EQ(row->rewardType(), Server::Static::RewardType::Hint);
    EXPECT_EQ(row->cnt, 3);
    EXPECT_FLOAT_EQ(row->probability, 0.25f);
}

TEST_F(DataTest, DuplicatedSettingKeepsTheFirstAndLogsOnce) {
    // Ids 7 and 70 differ, so both rows are stored and the clash shows only in the lookup by key,
    // where the earlier row wins. The last row gives its key as a number instead of a name and is
    // still found as HELP_TO.
    ServerStatic::Parse<Systems>(R"([
        {"id": 7, "key": "AD_REWARD", "value": "50"},
        {"id": 70, "key": "AD_REWARD", "value": "500"},
        {"id": 5, "key": 5, "value": "help@example.com"}
    ])");
    EXPECT_EQ(Systems::Get(Systems::ID::AD_REWARD), "50");
    // Asked again on purpose: the duplicate must be logged once and not on every lookup.
    EXPECT_EQ(Systems::Get(Systems::ID::AD_REWARD), "50");
    EXPECT_EQ(Systems::Get(Systems::ID::HELP_TO), "help@example.com");
    EXPECT_EQ(LogsWith("AD_REWARD : 500"), std::vector<std::string>{"error: AD_REWARD : 500"});
}

TEST_F(DataTest, MissingSettingReadsAsEmptyText) {
    ServerStatic::Parse<GameSystems>(R"([{"id": 8, "key": "PLAY_REWARD", "value": "10"},
                                         {"id": 4, "key": "PLAY_RESET_HOUR", "value": "6"}])");
    EXPECT_EQ(GameSystems::Get(GameSystems::ID::PLAY_COST), "");
    // Empty text converts to 0, so a reader that wants a number gets 0 for a missing setting.
    EXPECT_EQ(KestrelUtil::ExtensionMethod::IntValue(GameSystems::Get(GameSystems::ID::PLAY_COST)),
              0);
    // One line for each of the two lookups above: unlike a duplicate, a missing key is reported
    // every time it is asked for.
    EXPECT_EQ(LogsWith("Not Contain : PLAY_COST").size(), 2u);
    // A key that names no value reads as NONE, so it can only shadow NONE.
    EXPECT_EQ(GameSystems::Get(GameSystems::ID::PLAY_RESET_TIME_HOUR), "");
    // PLAY_RESET_HOUR is not the enum's name, which is PLAY_RESET_TIME_HOUR. The row's "6"
    // therefore lands under NONE and the real setting stays empty.
    EXPECT_EQ(GameSystems::Get(GameSystems::ID::NONE), "6");
    EXPECT_EQ(ServerStatic::Get<GameSystems>(8)->value, "10"); // rows by id, as some readers do
}

TEST_F(DataTest, RemoteConfigHasNoTable) {
    // The lookup needs no loaded table: it gives the same empty text and log line as a missing
    // setting elsewhere.
    EXPECT_EQ(Statics::RemoteConfig::Get(Statics::RemoteConfig::ID::ENABLE_GOOGLE_PLAY), "");
    EXPECT_EQ(LogsWith("Not Contain : ENABLE_GOOGLE_PLAY").size(), 1u);
}

TEST_F(DataTest, LookupIndexesDoNotSeeRowsLoadedLater) {
    ServerStatic::Parse<Systems>(R"([{"id": 5, "key": "HELP_TO", "value": "first"}])");
    ServerStatic::Parse<Statics::Locale>(R"([{"id": 1, "key": "GIFT", "en": "Gift"}])");
    // These lookups between the two loads matter: they answer from the first rows, and the later
    // ones show that the answers stay fixed.
    EXPECT_EQ(Systems::Get(Systems::ID::HELP_TO), "first");
    EXPECT_EQ(KestrelUtil::ExtensionMethod::Locale("GIFT"), "Gift");
    ServerStatic::Parse<Systems>(R"([{"id": 5, "key": "HELP_TO", "value": "second"}])");
    ServerStatic::Parse<Statics::Locale>(R"([{"id": 1, "key": "GIFT", "en": "Present"}])");
    // Parse alone does not refresh lookups by key or locale text once they have been used. Code
    // that reloads a table cannot expect new values from them.
    EXPECT_EQ(Systems::Get(Systems::ID::HELP_TO), "first");
    EXPECT_EQ(KestrelUtil::ExtensionMethod::Locale("GIFT"), "Gift");
}

// The daily bonus draw walks the shares in table order; bad shares never stop it returning a
// row, and the loader says what is wrong with them.
TEST_F(DataTest, DailyBonusDrawFollowsTheRunningShares) {
    using Server::Static::DailyBonus;
    struct Case {
        const char* name;
        const char* table;
        float x;
        int32_t id;
        // Only a part of the expected warning, searched for in the full line.
        const char* warning; // null: the table is sound
    };
    // The draw takes the first row whose running sum is above x. Shares 0.5, 0.3, 0.2 give sums
    // 0.5, 0.8, 1: 0.4999 picks row 1, while 0.5 is not below the first sum and picks row 2. With
    // 0.5, 0.4, 0.0 the sum stops at 0.9, so 0.95 falls through to the last row, even though its
    // share is 0. A negative share adds 0: with -0.5 and 1 the sums are 0 and 1, so x = 0 still
    // passes over row 1.
    const Case cases[] = {
        {"first_below_its_share", R"([{"id":1,"probability":0.5},{"id":2,"probability":0.3},
          {"id":3,"probability":0.2}])",
         0.4999f, 1, nullptr},
        {"second_at_the_first_sum", R"([{"id":1,"probability":0.5},{"id":2,"probability":0.3},
          {"id":3,"probability":0.2}])",
         0.5f, 2, nullptr},
        {"third_at_the_top", R"([{"id":1,"probability":0.5},{"id":2,"probability":0.3},
          {"id":3,"probability":0.2}])",
         0.9999f, 3, nullptr},
        {"past_a_short_sum_the_last", R"([{"id":4,"probability":0.5},{"id":5,"probability":0.4},
          {"id":6,"probability":0.0}])",
         0.95f, 6, "the shares sum to 0.9, not 1"},
        {"negative_share_counts_as_none", R"([{"id":1,"probability":0.5},
          {"id":2,"probability":-0.5},{"id":3,"probability":1}])",
         0.2f, 1, "row 2 \"probability\": -0.5 is negative, counts as 0"},
        {"negative_share_never_drawn", R"([{"id":1,"probability":-0.5},
          {"id":2,"probability":1}])",
         0.0f, 2, "is negative"},
        {"all_negative_the_last", R"([{"id":1,"probability":-1},{"id":2,"probability":-1}])", 0.3f,
         2, "the shares sum to 0, not 1"},
        {"over_one_said_too", R"([{"id":1,"probability":0.8},{"id":2,"probability":0.8}])", 0.9f, 2,
         "the rows past the first 1 never come up"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        logs.clear();
        // Empties the store, so a draw cannot return a row left by the previous case.
        ServerStatic::Clear();
        ServerStatic::Parse<DailyBonus>(c.table);
        const DailyBonus* row = DailyBonus::Draw(c.x);
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(row->id, c.id);
        auto warnings = LogsWith("warning: [ServerStatic] Server.Static.DailyBonus");
        if (!c.warning) {
            EXPECT_TRUE(warnings.empty());
            continue;
        }
        // A table with several faults, such as two negative shares and a wrong sum, still has to
        // give a single line.
        ASSERT_EQ(warnings.size(), 1u);
        EXPECT_NE(warnings[0].find(c.warning), std::string::npos) << warnings[0];
    }
    ServerStatic::Clear();
    ServerStatic::Parse<DailyBonus>("[]");
    // Null comes back only because there are no rows to fall back on, so callers must allow for an
    // empty table.
    EXPECT_EQ(DailyBonus::Draw(0.5f), nullptr);
}

TEST_F(DataTest, DailyBonusDrawIsRepeatableFromTheSeed) {
    using Server::Static::DailyBonus;
    LoadTables();
    std::vector<int32_t> first, second;
    for (auto* run : {&first, &second}) {
        // Seeding before both runs restarts the sequence, so the 20 draws can match only if they
        // depend on nothing but Platform::Random and the table.
        Platform::Random::Seed(11);
        for (int i = 0; i < 20; ++i)
            run->push_back(DailyBonus::GetTodayReward()->id);
    }
    EXPECT_EQ(first, second);
    EXPECT_TRUE(LogsWith("Server.Static.DailyBonus").empty()); // the shipped shares add up
}
