// The shipped static tables: every table loads, every setting and mission has its row, and
// every text key the code looks up exists in all ten languages.

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <regex>
#include <set>
#include <sstream>

#include "TestEngine.h"
#include "data/DailyBonus.h"
#include "data/GameSystems.h"
#include "data/Locale.h"
#include "data/MessageReward.h"
#include "data/Mission.h"
#include "data/Systems.h"

using Server::Static::GameSystems;
using Statics::Systems;
using Language = App::AppCommon::ELanguage;

namespace {
// The tests walk this list and not the enum itself, so a new language is covered only once it is
// added here. EveryLanguageHasTheSamePlaceholders keeps a second list, without En, that has to
// grow along with it.
constexpr Language kAllLanguages[] = {
    Language::En, Language::Ko, Language::Ja, Language::Zh_Simp, Language::Zh_Trad,
    Language::De, Language::Fr, Language::Es, Language::Th,      Language::Id};
} // namespace

class StaticContentTest : public DataTest {
protected:
    void SetUp() override {
        // The base SetUp attaches the log handler, so it has to come before the load: whatever is
        // logged while the tables are read then lands in logs, which EveryTableLoads searches.
        DataTest::SetUp();
        LoadTables();
    }

    // Fails for every language in which key has no text.
    static void ExpectTextInAllLanguages(const std::string& key, const std::string& where) {
        const Statics::Locale* row = Statics::Locale::Get(key);
        // The fatal check keeps the null row from being dereferenced below. It returns from this
        // helper only, so a caller looping over many keys goes on to the next one and reports
        // every missing key.
        ASSERT_NE(row, nullptr) << key << " (" << where << ") has no locale row";
        for (Language language : kAllLanguages)
            EXPECT_FALSE(row->Column(language)->empty())
                << key << " (" << where << ") is empty in language " << int(language);
    }

    // Walks from the enum to the table, so it finds a key without a row but does not notice a row
    // whose id has no enum value.
    template <class Row> static void ExpectARowPerKey() {
        for (const auto& entry : EnumNameTable(typename Row::ID{})) {
            // NONE and MAX are skipped because no row is expected for them.
            if (entry.value == Row::ID::NONE || entry.value == Row::ID::MAX) continue;
            // Some readers take rows by id, so each row's id is its key's number.
            const Row* row = ServerStatic::Get<Row>(int32_t(entry.value));
            // The first missing row ends the walk for this Row type; the calling test still goes
            // on to its next type.
            ASSERT_NE(row, nullptr) << Row::TypeName << " has no row " << entry.name;
            EXPECT_EQ(row->key, entry.value) << Row::TypeName << " row " << int(entry.value);
        }
    }
};

TEST_F(StaticContentTest, EveryTableLoads) {
    // A table that loads without complaint but holds no rows would satisfy the log checks below,
    // so each table is also asked for its keys.
    EXPECT_FALSE(ServerStatic::GetKeys<Systems>().empty());
    EXPECT_FALSE(ServerStatic::GetKeys<Statics::Locale>().empty());
    EXPECT_FALSE(ServerStatic::GetKeys<GameSystems>().empty());
    EXPECT_FALSE(ServerStatic::GetKeys<Server::Static::Mission>().empty());
    EXPECT_FALSE(ServerStatic::GetKeys<Server::Static::DailyBonus>().empty());
    EXPECT_FALSE(ServerStatic::GetKeys<Server::Static::MessageReward>().empty());
    // LogsWith searches the whole line, type name and message alike, so a line of another type
    // that merely contains "error" fails this as well.
    EXPECT_TRUE(LogsWith("error").empty());
    EXPECT_TRUE(LogsWith("warning").empty());
}

TEST_F(StaticContentTest, EverySettingHasItsRow) {
    ExpectARowPerKey<Systems>();
    ExpectARowPerKey<GameSystems>();
    // For the other settings having a row is enough; these must also hold a number above zero.
    for (auto id : {GameSystems::ID::PLAY_RESET_TIME_HOUR, GameSystems::ID::PLAY_REWARD,
                    GameSystems::ID::BUY_HINT_CNT, GameSystems::ID::BUY_HINT_COST,
                    GameSystems::ID::UNLOCK_STAGE_COST, GameSystems::ID::SHOP_AD_GET_COIN_0})
        EXPECT_GT(KestrelUtil::ExtensionMethod::IntValue(GameSystems::Get(id)), 0) << int(id);
    // Checked last, so that errors logged by the lookups above count too, not just those from
    // loading.
    EXPECT_TRUE(LogsWith("error").empty());
}

TEST_F(StaticContentTest, MissionsBonusesAndGiftsAreComplete) {
    // Exactly the ids 1 to 5 are demanded here. A mission added with a higher id needs this bound
    // raised before its time and reward are checked.
    for (int id = 1; id <= 5; ++id) {
        const auto* mission = ServerStatic::Get<Server::Static::Mission>(id);
        ASSERT_NE(mission, nullptr) << "mission " << id;
        EXPECT_GT(mission->time, 0);
        EXPECT_GT(mission->reward, 0);
    }
    // The loop below takes its ids from the table itself, so with an empty table it would check no
    // prize at all.
    ASSERT_NE(ServerStatic::Get<Server::Static::DailyBonus>(1), nullptr);
    double total = 0;
    for (int id : ServerStatic::GetKeys<Server::Static::DailyBonus>()) {
        const auto* prize = ServerStatic::Get<Server::Static::DailyBonus>(id);
        EXPECT_TRUE(prize->rewardType() == Server::Static::RewardType::Coin ||
                    prize->rewardType() == Server::Static::RewardType::Hint)
            << id;
        EXPECT_GT(prize->cnt, 0) << id;
        total += prize->probability;
    }
    // The probabilities are fractions of one whole. Sums of binary fractions are rarely exact,
    // hence the tolerance; adding, removing or reweighting a prize means rebalancing the others.
    EXPECT_NEAR(total, 1.0, 1e-6);
    // Unlike the daily prizes, gifts have no probability to add up. An empty table would pass this
    // loop; EveryTableLoads is what rules that out.
    for (int id : ServerStatic::GetKeys<Server::Static::MessageReward>()) {
        const auto* gift = ServerStatic::Get<Server::Static::MessageReward>(id);
        EXPECT_TRUE(gift->rewardType() == Server::Static::RewardType::Coin ||
                    gift->rewardType() == Server::Static::RewardType::Hint)
            << id;
        EXPECT_GT(gift->cnt, 0) << id;
    }
}

TEST_F(StaticContentTest, EveryLanguageHasTheSamePlaceholders) {
    // The code fills "{0}", "{time}", ... the same way whatever the language.
    const std::regex placeholder(R"(\{[A-Za-z0-9_]+\})");
    auto placeholders = [&](const std::string& text) {
        // A multiset ignores order, since a translation may move its placeholders, but keeps
        // repeats: a text with "{0}" twice differs from one that has it once.
        std::multiset<std::string> found;
        for (std::sregex_iterator it(text.begin(), text.end(), placeholder), end; it != end; ++it)
            found.insert(it->str());
        return found;
    };
    using L = App::AppCommon::ELanguage;
    for (int id : ServerStatic::GetKeys<Statics::Locale>()) {
        const auto* row = ServerStatic::Get<Statics::Locale>(id);
        // English is the reference. A placeholder missing from all ten texts goes unnoticed here,
        // which is why FormatTextsCarryThePlaceholdersTheirReadersFill names the required ones.
        auto english = placeholders(row->en);
        for (L language : {L::Ko, L::Ja, L::Zh_Simp, L::Zh_Trad, L::De, L::Fr, L::Es, L::Th, L::Id})
            EXPECT_EQ(placeholders(*row->Column(language)), english)
                << row->key << " in language " << int(language);
    }
}

TEST_F(StaticContentTest, EveryShippedTextIsWrittenInAllLanguages) {
    // Each id is turned into its key and looked up again by that key, so a row that can be read by
    // id but not by key fails too.
    for (int id : ServerStatic::GetKeys<Statics::Locale>())
        ExpectTextInAllLanguages(ServerStatic::Get<Statics::Locale>(id)->key, "locale table");
}

TEST_F(StaticContentTest, FormatTextsCarryThePlaceholdersTheirReadersFill) {
    const std::pair<const char*, std::vector<const char*>> formats[] = {
        {"STAGECLER_COMMING_SOON", {"{time}"}},
        {"MISSION_CONTENTS", {"{min}"}},
        {"STAGE_SELECT_DAY", {"{0}"}},
        {"COMMON_SEC", {"{0}"}},
        {"MAIN_STAGE_STATUS_3", {"{0}", "{1}"}},
        {"MSG_AD_MSG", {"{0}"}},
        {"MSG_REMAIND_DAYS", {"{0}"}},
        {"MSG_REMAIND_HOURS", {"{0}"}},
        {"MSG_REMAIND_MINS", {"{0}"}},
        {"MSG_GET_DAYS", {"{0}"}},
        {"MSG_GET_HOURS", {"{0}"}},
        {"MSG_GET_MINS", {"{0}"}},
    };
    for (const auto& [key, placeholders] : formats) {
        const Statics::Locale* row = Statics::Locale::Get(key);
        // This assertion sits in the test body, so a missing key ends the whole test and the
        // formats after it are not checked.
        ASSERT_NE(row, nullptr) << key;
        // Only presence is tested; a text with an additional placeholder passes here.
        for (Language language : kAllLanguages)
            for (const char* placeholder : placeholders)
                EXPECT_NE(row->Column(language)->find(placeholder), std::string::npos)
                    << key << " lacks " << placeholder << " in language " << int(language);
    }
}

TEST_F(StaticContentTest, TheRecordsTextKeysExistInAllLanguages) {
    for (const char* key : {"GIFT", "COIN", "INGAME_HINT", "MSG_ACCEPT"})
        ExpectTextInAllLanguages(key, "player record");
}

TEST_F(StaticContentTest, EveryKeyTheSourceLooksUpExistsInAllLanguages) {
    // Every Locale("KEY") written in the sources, so that new code is covered as it lands.
    const std::regex call(R"re(Locale\(\s*"([^"\\]+)"\s*\))re");
    std::set<std::string> seen;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(
             std::string(FINDLET_TEST_SOURCE_DIR) + "/src")) {
        auto ext = entry.path().extension();
        if (!entry.is_regular_file() || (ext != ".cpp" && ext != ".h")) continue;
        std::ifstream in(entry.path());
        std::stringstream text;
        text << in.rdbuf();
        // The regex iterators point into this string, so it must be a named variable that outlives
        // the loop and not the temporary that str() returns.
        std::string source = text.str();
        for (std::sregex_iterator it(source.begin(), source.end(), call), end; it != end; ++it) {
            std::string key = (*it)[1];
            // insert reports whether the key is new, so a key used in many files is checked once
            // and reported under the first file the walk reaches.
            if (seen.insert(key).second)
                ExpectTextInAllLanguages(key, entry.path().filename().string());
        }
    }
    // With a wrong folder layout or a pattern that matches nothing, the loop would check no key
    // and the test would pass; one key known to be in use guards against that.
    EXPECT_TRUE(seen.count("GIFT")) << "the scan found none of the record's own keys";
}
