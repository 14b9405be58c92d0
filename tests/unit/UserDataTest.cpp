// The player record: first start, migration, the stored file format and its check, damaged
// files, property rules and when the record is written.

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <gtest/gtest.h>

#include "TestEngine.h"
#include "data/DataClasses.h"
#include "data/GameSystems.h"
#include "data/Locale.h"
#include "data/MessageReward.h"
#include "kestrel/ExtensionMethod.h"
#include "platform/Application.h"
#include "platform/FileSystem.h"
#include "platform/Inspector.h"
#include "platform/PlayerPrefs.h"
#include "player/Ledger.h"
#include "player/PlayerClasses.h"

using KestrelUtil::ExtensionMethod;
using KestrelUtil::Json;
using Platform::DateTime;
using Platform::PlayerPrefs;

namespace {
// A decoder written apart from the game's, so that the file format is checked against the
// published formats rather than against itself. ASCII-range JSON only.
std::string IndependentDecode(const std::string& base64) {
    // A character's position in this string is its six-bit value.
    const std::string alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string bytes;
    int bits = 0, buffer = 0;
    // Collects six bits per character and takes a byte out as soon as eight are there. For "QQ=="
    // the two values of 16 make 1040 in 12 bits; shifting out the 4 spare bits gives 65, the
    // letter A, and the padding ends the loop.
    for (char c : base64) {
        if (c == '=') break;
        buffer = (buffer << 6) | int(alphabet.find(c));
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            bytes.push_back(char((buffer >> bits) & 0xFF));
        }
    }
    std::string text;
    // UTF-16 with the low byte first: an ASCII character is its own byte followed by 0. A single
    // byte left at the end is not read.
    for (size_t i = 0; i + 1 < bytes.size(); i += 2) {
        EXPECT_EQ(bytes[i + 1], 0) << "a unit outside ASCII at " << i;
        text.push_back(bytes[i]);
    }
    return text;
}

// The order counts, since the stored file's keys are compared with this list one by one. A new
// stored field needs its place here, and check_data stays last.
const std::vector<std::string> kStoredKeys = {
    "rwd_ads_cnt", "daily_bonus_cnt", "hint",          "cash",         "lst_bonus_tm",
    "lst_msg_tm",  "lst_shop_ad_tm",  "lst_share_tm",  "lst_play_tm",  "is_lst_ply",
    "f_ply_tm",    "p_ply_cnt",       "today_ply_cnt", "l_ply_day",    "qst_1",
    "qst_2",       "qst_3",           "qst_4",         "qst_5",        "b_coin_1",
    "b_coin_2",    "b_coin_3",        "b_coin_4",      "b_coin_5",     "att_rwd",
    "cnct_rwd",    "cnct_rwd_dt",     "ply_cnt",       "ply_map_1",    "ply_map_2",
    "ply_map_3",   "ply_map_4",       "ply_map_5",     "message_list", "check_data"};
} // namespace

// Works on two sides of the same record: LXUser holds the loaded one, and RecordPath() names its
// file. Tests change one side and check the other, with Restart() in between where the file has to
// be read again. The clock is fixed and the two tables are parsed from text, so stamps and gifts
// can be compared exactly.
class UserDataTest : public DataTest {
protected:
    void SetUp() override {
        DataTest::SetUp();
        // Runs after the base SetUp, which starts the engine. Expected stamps in the tests repeat
        // this time, so changing it means changing them.
        clock->now = DateTime::FromCivil(2026, 12, 23, 10, 0, 0);
        ServerStatic::Parse<Statics::Locale>(R"([
            {"id": 1, "key": "GIFT", "en": "Gift"}, {"id": 2, "key": "COIN", "en": "Coins"},
            {"id": 3, "key": "INGAME_HINT", "en": "Hints"},
            {"id": 4, "key": "MSG_ACCEPT", "en": "Take"}])");
        // Types 1 and 2 are coins and hints. The third row has another type, so no gift may come
        // from it, and tests that count gifts expect two. 1440 minutes put the second gift exactly
        // one day after the first.
        ServerStatic::Parse<Server::Static::MessageReward>(R"([
            {"id": 1, "reward_type": 1, "cnt": 50, "time_min": 0},
            {"id": 2, "reward_type": 2, "cnt": 3, "time_min": 1440},
            {"id": 3, "reward_type": 3, "cnt": 9, "time_min": 60}])");
    }

    std::string ReadRecordFile() {
        return Platform::FileSystem::ReadFile(RecordPath()).value_or("");
    }
    void WriteRecordFile(const std::string& content) {
        // A failed ASSERT returns from this helper only; the calling test is marked as failed but
        // goes on.
        ASSERT_TRUE(Platform::FileSystem::WriteFileAtomic(RecordPath(), content));
    }
    // A stored record as JSON, with its check value made to match.
    static Json ValidRecordJson(int cash, int hint, int paid, int day) {
        UserData data = UserData::Blank();
        data.cash = cash;
        data.hint = hint;
        data.p_ply_cnt = paid;
        data.l_ply_day = day;
        // Makes a list that is present but empty. Without one the record would count as never
        // having had gifts, and they would be created on first use.
        data.message_list.emplace();
        // Has to follow the four assignments above, because the check value is worked out from
        // those fields.
        data.check_data = data.GenerateCheckData();
        return data.ToJson();
    }
    // The record as a fresh process would find it.
    void Restart() {
        // Drops the loaded record first, so that Init takes its values from the file and not from
        // memory.
        LXUser::Unload();
        LXUser::Init();
    }
};

TEST_F(UserDataTest, FirstStartMakesANewPlayerAndWritesIt) {
    LXUser::Init();
    ASSERT_TRUE(LXUser::IsInitialize());
    EXPECT_EQ(LXUser::Cash(), 100);
    EXPECT_EQ(LXUser::Hint(), 3);
    EXPECT_EQ(LXUser::PlayCount(), 0);
    EXPECT_EQ(LXUser::LastPlayDay(), 0);
    EXPECT_EQ(LXUser::TodayPlayCount(), 0);
    // Samples both ends of the 500 days and two between them, for each of the five stages.
    for (int day : {0, 1, 250, 499})
        for (int s = 0; s < 5; ++s)
            EXPECT_EQ(LXUser::GetPlayMap(day, s), StageStatus::locked);
    Json stored = LXUser::StoredJson();
    EXPECT_EQ(stored["f_ply_tm"], "2026-12-23 10:00:00");
    EXPECT_EQ(stored["is_lst_ply"], true);
    EXPECT_EQ(stored["att_rwd"], "[]");
    // One gift per coin or hint row, timed from the first start.
    ASSERT_EQ(stored["message_list"].size(), 2u);
    // Compares the whole text, so the order of the message's fields is fixed too. The wording
    // joins the GIFT and COIN texts of the locale table with the row's count.
    EXPECT_EQ(
        stored["message_list"][0].dump(),
        R"({"id":"1","type":6,"msg":"Gift : <color=red>Coins x 50</color>",)"
        R"("tm":"2026-12-23 10:00:00","expire_day":7,"cash":50,"hint":0,"accept":"Take","url":""})");
    EXPECT_EQ(stored["message_list"][1]["msg"], "Gift : <color=red>Hints x 3</color>");
    EXPECT_EQ(stored["message_list"][1]["tm"], "2026-12-24 10:00:00");
    EXPECT_EQ(stored["message_list"][1]["hint"], 3);
    // Written at once.
    auto onDisk = UserData::FromFileText(ReadRecordFile());
    // Stops here if the file does not decode, since the lines below dereference the result.
    ASSERT_TRUE(onDisk);
    EXPECT_TRUE(onDisk->ValidateData());
    EXPECT_EQ(onDisk->ToJson(), stored);
}

TEST_F(UserDataTest, FirstStartMigratesTheOldPreferenceKeys) {
    PlayerPrefs::SetInt("Lettrix.Cash", 250);
    PlayerPrefs::SetInt("Lettrix.Mission_2", 1);
    PlayerPrefs::SetInt("Lettrix.Mission_3", 2); // only exactly 1 is true
    PlayerPrefs::SetInt("Lettrix.BonusCoin_5", 1);
    PlayerPrefs::SetInt("IsLastPlayed", 0);
    PlayerPrefs::SetInt("Lettrix.PlayCount", 42);
    PlayerPrefs::SetInt("Lettrix.PaidPlayCount", 40);
    PlayerPrefs::SetString("LX.FirstPlayTime", "2025-05-01 08:00:00");
    PlayerPrefs::SetString("Lettrix.LastPlayTime", "2025-06-01 09:30:00");
    PlayerPrefs::SetString("Lettrix.ConnectReward", "[\"r1\"]");
    LXUser::Init();
    EXPECT_EQ(LXUser::Cash(), 250);
    // No old key was set for hints, so the new player's 3 stands: each missing key falls back on
    // its own.
    EXPECT_EQ(LXUser::Hint(), 3);
    EXPECT_TRUE(LXUser::Mission(2));
    EXPECT_FALSE(LXUser::Mission(3));
    EXPECT_TRUE(LXUser::BonusCoin(5));
    EXPECT_EQ(LXUser::PlayCount(), 42);
    EXPECT_EQ(LXUser::PaidPlayCount(), 40);
    EXPECT_EQ(LXUser::LastPlayDay(), 0);
    EXPECT_EQ(LXUser::LastPlayTime(), DateTime::FromCivil(2025, 6, 1, 9, 30, 0));
    Json stored = LXUser::StoredJson();
    EXPECT_EQ(stored["is_lst_ply"], false);
    EXPECT_EQ(stored["cnct_rwd"], "[\"r1\"]");
    EXPECT_EQ(stored["f_ply_tm"], "2025-05-01 08:00:00");
    // Gifts are timed from the migrated first play, not from the clock's present day in 2026.
    EXPECT_EQ(stored["message_list"][0]["tm"], "2025-05-01 08:00:00");
    EXPECT_EQ(PlayerPrefs::GetInt("Lettrix.Cash"), 250); // only read, never removed
}

TEST_F(UserDataTest, EveryOldPreferenceKeyReachesItsOwnField) {
    // Distinct values everywhere, so that a misspelt or swapped key shows.
    const std::pair<const char*, const char*> numbers[] = {
        {"Lettrix.RewardAdsCount", "rwd_ads_cnt"},
        {"Lettrix.DailyBonusCount", "daily_bonus_cnt"},
        {"Lettrix.Hint", "hint"},
        {"Lettrix.Cash", "cash"},
        {"Lettrix.PaidPlayCount", "p_ply_cnt"},
        {"Lettrix.TodayPlayCount", "today_ply_cnt"},
        {"Lettrix.PlayCount", "ply_cnt"},
    };
    const std::pair<const char*, const char*> texts[] = {
        {"Lettrix.LastDailyBonusTime", "lst_bonus_tm"},
        {"Lettrix.LastMessageTime", "lst_msg_tm"},
        {"Lettrix.LastShopAdsTime", "lst_shop_ad_tm"},
        {"Lettrix.LastShareTime", "lst_share_tm"},
        {"Lettrix.LastPlayTime", "lst_play_tm"},
        {"LX.FirstPlayTime", "f_ply_tm"},
        {"Lettrix.AttendReward", "att_rwd"},
        {"Lettrix.ConnectReward", "cnct_rwd"},
        {"Lettrix.ConnectRewardDate", "cnct_rwd_dt"},
    };
    // One counter runs through both tables: the seven numbers get 11 to 17 and the nine texts 18
    // to 26. Starting at 11 keeps two digits, so each text is also a valid day in January.
    int next = 11;
    for (auto [key, field] : numbers)
        PlayerPrefs::SetInt(key, next++);
    for (auto [key, field] : texts)
        PlayerPrefs::SetString(key, "2025-01-" + std::to_string(next++) + " 00:00:00");
    for (int k = 1; k <= 5; ++k) {
        // Missions are set for 1, 3 and 5 and bonus coins for 2 and 4, so mixing up the two
        // families shows for each k.
        PlayerPrefs::SetInt("Lettrix.Mission_" + std::to_string(k), k % 2);
        PlayerPrefs::SetInt("Lettrix.BonusCoin_" + std::to_string(k), (k + 1) % 2);
    }
    PlayerPrefs::SetInt("Lettrix.LastPlayDay", 9); // the day is not carried over
    LXUser::Init();
    Json stored = LXUser::StoredJson();
    // Starts the same sequence again. The reading loops have to visit the tables in the same order
    // as the writing loops did.
    next = 11;
    for (auto [key, field] : numbers)
        EXPECT_EQ(stored[field], next++) << key;
    for (auto [key, field] : texts)
        EXPECT_EQ(stored[field], "2025-01-" + std::to_string(next++) + " 00:00:00") << key;
    for (int k = 1; k <= 5; ++k) {
        EXPECT_EQ(stored["qst_" + std::to_string(k)], k % 2 == 1) << k;
        EXPECT_EQ(stored["b_coin_" + std::to_string(k)], k % 2 == 0) << k;
    }
    EXPECT_EQ(stored["l_ply_day"], 0);
}

TEST_F(UserDataTest, StoredFileIsBase64OfUtf16JsonInFieldOrder) {
    LXUser::Init();
    // The four values differ, so that each term of the check value can be told apart: 1234 * 5 =
    // 6170, plus 7 times the factor, plus 3.
    LXUser::SetCash(1234);
    LXUser::SetPaidPlayCount(5);
    LXUser::SetHint(7);
    LXUser::SetLastPlayDay(3);
    LXUser::Save();
    std::string file = ReadRecordFile();
    EXPECT_EQ(
        file.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/="),
        std::string::npos);
    // Padded Base64 comes in groups of four characters.
    EXPECT_EQ(file.size() % 4, 0u);
    std::string json = IndependentDecode(file);
    Json parsed = Json::parse(json);
    std::vector<std::string> keys;
    for (auto& [key, value] : parsed.items())
        keys.push_back(key);
    // The list is not in alphabetical order, so this holds only while the JSON type keeps keys in
    // the order they were written.
    EXPECT_EQ(keys, kStoredKeys);
    EXPECT_EQ(parsed["check_data"], 1234 * 5 + 7 * UserData::CHECK_FACTOR + 3);
    // One entry per day; each of the five maps belongs to one stage.
    EXPECT_EQ(parsed["ply_map_1"].size(), 500u);
    EXPECT_EQ(json, parsed.dump()); // compact, no white space
    EXPECT_EQ(parsed, LXUser::StoredJson());
    EXPECT_EQ(UserData::FILE_NAME, ExtensionMethod::EncodeToBase64("user_data"));
}

TEST_F(UserDataTest, ValidRecordIsUsedAsStoredWithoutWriting) {
    // Keys in another order and unknown keys: read all the same, and left as they are.
    Json record = ValidRecordJson(777, 5, 2, 4);
    // Puts check_data first and adds a key the game does not know. Writing the record again would
    // restore the usual order, so the file comparison at the end would catch even an otherwise
    // harmless save.
    Json shuffled = Json::object();
    shuffled["check_data"] = record["check_data"];
    shuffled["unknown"] = "ignored";
    for (auto& [key, value] : record.items())
        if (key != "check_data") shuffled[key] = value;
    std::string content = ExtensionMethod::EncodeToBase64(shuffled.dump());
    WriteRecordFile(content);
    LXUser::Init();
    EXPECT_EQ(LXUser::Cash(), 777);
    EXPECT_EQ(LXUser::Hint(), 5);
    EXPECT_EQ(LXUser::LastPlayDay(), 4);
    EXPECT_EQ(ReadRecordFile(), content);
}

TEST_F(UserDataTest, DamagedRecordBecomesABlankRecordWrittenAtOnce) {
    // Coins are covered by the check only through the paid-play count, so the edited record
    // has one.
    Json tampered = ValidRecordJson(100, 3, 2, 0);
    // With two paid plays the coins count double in the check value, so the stored value, made for
    // 100 coins, no longer fits.
    tampered["cash"] = 999999;
    Json typed = ValidRecordJson(100, 3, 0, 0);
    typed["hint"] = "3"; // text where a number belongs: reads as 0, and the check fails
    // Coins outside the check (no paid play) as text: the check passes, the type does not.
    Json textCoins = ValidRecordJson(100, 3, 0, 0);
    // With no paid plays the coins are multiplied by 0 and cannot upset the check, so only the
    // field's type can give this record away.
    textCoins["cash"] = "113";
    std::string valid = ExtensionMethod::EncodeToBase64(ValidRecordJson(100, 3, 0, 0).dump());
    struct Case {
        const char* what;
        std::string content;
    } cases[] = {
        {"edited coins", ExtensionMethod::EncodeToBase64(tampered.dump())},
        {"wrong type", ExtensionMethod::EncodeToBase64(typed.dump())},
        {"coins as text", ExtensionMethod::EncodeToBase64(textCoins.dump())},
        {"not Base64", "this is not a record"},
        {"truncated", valid.substr(0, valid.size() / 2)},
        {"odd length", valid.substr(0, valid.size() - 1)},
        {"empty", ""},
        {"lone surrogate", ExtensionMethod::EncodeToBase64("{\"cash\": 1}").substr(0, 8) + "ANg="},
        {"odd byte count", "YQ=="},
        {"JSON array", ExtensionMethod::EncodeToBase64("[1, 2, 3]")},
        {"JSON text", ExtensionMethod::EncodeToBase64("\"cash\"")},
        {"truncated JSON", ExtensionMethod::EncodeToBase64(tampered.dump().substr(0, 200))},
        {"huge numbers", ExtensionMethod::EncodeToBase64(
                             R"({"cash": 1e999, "hint": 99999999999999999999, "check_data": 7})")},
    };
    // Each round writes over the blank record that the round before left behind, so the cases
    // don't depend on one another.
    for (const auto& c : cases) {
        WriteRecordFile(c.content);
        Restart();
        EXPECT_EQ(LXUser::Cash(), 0) << c.what;
        EXPECT_EQ(LXUser::Hint(), 0) << c.what;
        EXPECT_EQ(LXUser::GetPlayMap(0, 0), StageStatus::locked) << c.what;
        // The far end of the map must be readable too: a blank record has its maps at full size.
        EXPECT_EQ(LXUser::GetPlayMap(499, 4), StageStatus::locked) << c.what;
        auto onDisk = UserData::FromFileText(ReadRecordFile());
        ASSERT_TRUE(onDisk) << c.what;
        EXPECT_TRUE(onDisk->ValidateData()) << c.what;
        // A blank record is not a new player's: it has 0 coins instead of 100 and no first play
        // time, so damaging the file does not earn the starting coins.
        EXPECT_EQ(onDisk->cash, 0) << c.what;
        EXPECT_EQ(onDisk->f_ply_tm, "") << c.what;
        // The one backup holds the newest damaged record, and the log names it.
        EXPECT_EQ(Platform::FileSystem::ReadFile(RecordPath() + ".damaged"), c.content) << c.what;
        EXPECT_EQ(LogsWith("kept in " + RecordPath() + ".damaged").size(), 1u) << c.what;
        // The count of one log line above is per case, so the lines of this round must not reach
        // the next.
        logs.clear();
    }
}

TEST_F(UserDataTest, BackupOfAHugeDamagedRecordIsCapped) {
    // Goes over the limit by 4096 bytes; the backup is expected to hold exactly the first
    // kBackupLimit bytes and nothing of the rest.
    std::string huge(Platform::FileSystem::kBackupLimit + 4096, 'A');
    WriteRecordFile(huge);
    LXUser::Init();
    EXPECT_EQ(LXUser::Cash(), 0);
    EXPECT_EQ(Platform::FileSystem::ReadFile(RecordPath() + ".damaged"),
              huge.substr(0, Platform::FileSystem::kBackupLimit));
}

// A record that exists but cannot be read may be sound: the run plays on a blank record and
// never writes over the file, so the next start that can read it finds every coin.
TEST_F(UserDataTest, UnreadableRecordIsNeverWrittenOver) {
    std::string stored = ExtensionMethod::EncodeToBase64(ValidRecordJson(777, 5, 2, 4).dump());
    struct Case {
        const char* what;
        int error;
    } cases[] = {{"permission denied", EACCES}, {"input/output error", EIO}};
    for (const auto& c : cases) {
        WriteRecordFile(stored);
        // Set after the file is written and before the restart, so the stored content is sound and
        // only the reading of it fails.
        Platform::FileSystem::SimulateReadFailure(RecordPath(), c.error);
        Restart();
        EXPECT_EQ(LXUser::Cash(), 0) << c.what;
        EXPECT_EQ(LogsWith("error: [UserData] Cannot read the stored record " + RecordPath() +
                           ": " + std::strerror(c.error))
                      .size(),
                  1u)
            << c.what;
        // Changes the record on purpose: Save skips an unchanged one, and the test would then
        // prove nothing.
        LXUser::SetCash(5);
        LXUser::Messages();
        LXUser::Save();
        // Ends the simulated failure before the file is compared, because ReadRecordFile reads
        // through the same FileSystem call.
        Platform::FileSystem::SimulateReadFailure("", 0);
        EXPECT_EQ(ReadRecordFile(), stored) << c.what;
        // A backup is for damaged content. Here nothing could be read, so nothing may be judged
        // damaged or copied.
        EXPECT_FALSE(std::filesystem::exists(RecordPath() + ".damaged")) << c.what;
        Restart();
        EXPECT_EQ(LXUser::Cash(), 777) << c.what;
        logs.clear();
    }
    // A folder in the file's place is unreadable too, and is left alone.
    std::filesystem::remove(RecordPath());
    // The loop cleared the log at its end, so the single error line expected below belongs to this
    // restart.
    std::filesystem::create_directory(RecordPath());
    Restart();
    LXUser::SetCash(5);
    LXUser::Save();
    EXPECT_TRUE(std::filesystem::is_directory(RecordPath()));
    EXPECT_EQ(LogsWith("error: [UserData] Cannot read the stored record").size(), 1u);
    EXPECT_TRUE(LogsWith("Cannot write").empty()) << "the run tried to write the record";
}

TEST_F(UserDataTest, BlankRecordCreatesTheGiftsOnFirstUse) {
    WriteRecordFile("garbage");
    LXUser::Init();
    // A blank record has no message list at all, which is why asking for the messages creates the
    // two gifts and stamps the first play time from the clock.
    EXPECT_EQ(LXUser::Messages().Count(), 2u);
    EXPECT_EQ(LXUser::StoredJson()["f_ply_tm"], "2026-12-23 10:00:00");
    // Once saved, the record has a list (possibly empty) and gifts are never made again.
    LXUser::Messages().Remove("1");
    LXUser::Messages().Remove("2");
    LXUser::Save();
    Restart();
    EXPECT_TRUE(LXUser::Messages().empty());
}

TEST_F(UserDataTest, CheckCoversOnlyFourFieldsWithWrapAround) {
    UserData a = UserData::Blank(), b = UserData::Blank();
    a.cash = b.cash = 50;
    // a and b differ in play count and last play time, neither of which is covered, so the check
    // value made from a has to fit b as well.
    a.ply_cnt = 1;
    b.ply_cnt = 99;
    b.lst_play_tm = "2026-01-01 00:00:00";
    a.check_data = b.check_data = a.GenerateCheckData();
    EXPECT_TRUE(a.ValidateData());
    EXPECT_TRUE(b.ValidateData());

    UserData big = UserData::Blank();
    big.cash = 2147483647;
    big.p_ply_cnt = 2147483647;
    big.hint = 2147483647;
    big.l_ply_day = 2147483647;
    // 32-bit wrap-around: (2^31-1)^2 + (2^31-1)*F + (2^31-1), modulo 2^32.
    uint32_t m = 2147483647u;
    EXPECT_EQ(big.GenerateCheckData(), int32_t(m * m + m * uint32_t(UserData::CHECK_FACTOR) + m));
}

TEST_F(UserDataTest, PropertiesClampAndStamp) {
    LXUser::Init();
    LXUser::SetCash(-5);
    EXPECT_EQ(LXUser::Cash(), 0);
    // 3 - 10 gives -7, which is stored as 0: callers may subtract without checking first.
    LXUser::SetHint(LXUser::Hint() - 10);
    EXPECT_EQ(LXUser::Hint(), 0);

    clock->now = DateTime::FromCivil(2027, 2, 3, 4, 5, 6);
    // Setting the count also stamps its time from the clock, so a caller does not set the time
    // separately.
    LXUser::SetDailyBonusCount(LXUser::DailyBonusCount() + 1);
    EXPECT_EQ(LXUser::DailyBonusCount(), 1);
    EXPECT_EQ(LXUser::LastDailyBonusTime(), clock->now);
    EXPECT_EQ(LXUser::StoredJson()["lst_bonus_tm"], "2027-02-03 04:05:06");
    LXUser::SetLastShopAdsTime(DateTime::FromCivil(2027, 1, 1, 23, 59, 59));
    EXPECT_EQ(LXUser::StoredJson()["lst_shop_ad_tm"], "2027-01-01 23:59:59");
    EXPECT_EQ(LXUser::LastShareTime(), DateTime::MinValue()); // never set
}

TEST_F(UserDataTest, UnreadableStampsCountAsTheMinimumDate) {
    UserData data = UserData::Blank();
    // Three kinds of unreadable stamp: another date format, the right format with a day that
    // February does not have, and a word. Each must be taken without an error.
    data.lst_play_tm = "12/23/2026 10:00:00 AM";
    data.lst_msg_tm = "2026-02-30 10:00:00";
    data.f_ply_tm = "null";
    data.message_list.emplace();
    data.SaveToLocal();
    LXUser::Init();
    EXPECT_EQ(LXUser::LastPlayTime(), DateTime::MinValue());
    EXPECT_EQ(LXUser::LastMessageTime(), DateTime::MinValue());
    EXPECT_EQ(LXUser::FirstPlayTime(), "2026-12-23 10:00:00"); // "null" counts as unset
}

TEST_F(UserDataTest, SaveWritesOnlyWhatChanged) {
    LXUser::Init();
    // Removing the file makes a write visible: it exists afterwards only if Save wrote it.
    std::filesystem::remove(RecordPath());
    LXUser::Save(); // nothing changed since the load
    EXPECT_FALSE(std::filesystem::exists(RecordPath()));
    LXUser::SetCash(130);
    LXUser::Save();
    EXPECT_TRUE(std::filesystem::exists(RecordPath()));
    std::filesystem::remove(RecordPath());
    LXUser::Save(); // the second save of one change
    EXPECT_FALSE(std::filesystem::exists(RecordPath()));
    // Reading the first play time or the messages counts as a change.
    LXUser::FirstPlayTime();
    LXUser::Save();
    EXPECT_TRUE(std::filesystem::exists(RecordPath()));
    Restart();
    EXPECT_EQ(LXUser::Cash(), 130);
}

// A disk that refuses the record (full, read-only; here a folder in the file's place) keeps the
// change in memory for the next save point, and the player is told once.
TEST_F(UserDataTest, ASaveThatCannotBeWrittenIsToldOnceAndTriedAgain) {
    LXUser::Init();
    int told = 0;
    LXUser::SetSaveFailureNotice([&told] { ++told; });
    std::filesystem::remove(RecordPath());
    // A folder under the record's name makes the write fail on its own, without a simulated error.
    std::filesystem::create_directory(RecordPath());
    LXUser::SetCash(321);
    LXUser::Save();
    LXUser::Save();
    // Two saves fail and each is logged, but the notice comes only for the first.
    EXPECT_EQ(told, 1);
    EXPECT_EQ(LogsWith("[UserData] The record could not be written").size(), 2u);
    std::filesystem::remove(RecordPath());
    // Nothing is set between the failures and this call, so it writes only if a failed save leaves
    // the record marked as changed.
    LXUser::Save(); // the disk has room again: the change was kept for it
    LXUser::Unload();
    LXUser::Init();
    EXPECT_EQ(LXUser::Cash(), 321);
}

TEST_F(UserDataTest, SaveWritesTheMessageMapBack) {
    LXUser::Init();
    Server::Data::Message mission;
    mission.id = "m_0_1";
    mission.type = 8;
    EXPECT_TRUE(LXUser::Messages().Add(mission));
    // Add reports false for an id that is already there and leaves the stored message alone.
    EXPECT_FALSE(LXUser::Messages().Add(mission)); // the first with an id stays
    LXUser::Messages().Remove("1");
    LXUser::Save();
    Restart();
    std::vector<std::string> ids;
    for (const auto& m : LXUser::Messages())
        ids.push_back(m.id);
    // The order survives the save: gift 2 comes before the added message. Gift 1 stays away, since
    // a stored list is never filled again.
    EXPECT_EQ(ids, (std::vector<std::string>{"2", "m_0_1"}));
}

TEST_F(UserDataTest, SummaryForTheOnlineDatabase) {
    LXUser::Init();
    LXUser::SetCash(321);
    LXUser::SetLastPlayDay(6);
    LXUser::SetRwdAdsCount(2);
    // The last day played appears as step_1, and a time that was never set is written as the
    // minimum date. The hints are the 3 of a new player, and the version is read from the
    // application so that a new release does not break the test.
    EXPECT_EQ(LXUser::ToJsonString(),
              R"({"hint":3,"cash":321,"first_played_tm":"2026-12-23 10:00:00",)"
              R"("last_played_tm":"0001-01-01 00:00:00","step_1":6,"step_2":0,"step_3":0,)"
              R"("step_4":0,"step_5":0,"daily_bonus_cnt":0,"reward_ads_cnt":2,"c_v":")" +
                  Platform::Application::Version() + "\"}");
}

TEST_F(UserDataTest, InspectorShowsTheRecordAsSaveWouldWriteIt) {
    // The classes are registered first, because FindStatic's result is dereferenced below without
    // a check.
    RegisterDataClasses();
    RegisterPlayerClasses();
    EXPECT_TRUE(Platform::Inspector::Record().is_null()); // nothing loaded yet
    // Before the record is loaded the value is null and not 0, so an empty purse can be told from
    // no record.
    EXPECT_EQ((*Platform::Inspector::FindStatic("LXUser.Cash"))(), Json());
    LXUser::Init();
    LXUser::SetCash(55);
    LXUser::StageName = "4x4_1";
    EXPECT_EQ(Platform::Inspector::Record(), LXUser::StoredJson());
    // Without paid plays the 55 coins add nothing, so only the 3 hints count in the check value.
    EXPECT_EQ(Platform::Inspector::Record()["check_data"], 55 * 0 + 3 * UserData::CHECK_FACTOR);
    auto value = [](const char* name) { return (*Platform::Inspector::FindStatic(name))(); };
    EXPECT_EQ(value("LXUser.Cash"), 55);
    EXPECT_EQ(value("LXUser.StageName"), "4x4_1");
    EXPECT_EQ(value("LXUser.IsInitialize"), true);
    EXPECT_EQ(value("LXUser.FirstPlayTime"), "2026-12-23 10:00:00");
    EXPECT_EQ(value("LXUser.Messages").size(), 2u);
    // The fixture parsed its tables directly, and Parse does not set this flag.
    EXPECT_EQ(value("ServerStatic.initialized"), false);
    ServerStatic::Parse<Server::Static::GameSystems>(
        R"([{"id": 7, "key": "PLAY_COST", "value": "30"}])");
    // The row's value is found by its key, under the short class name as well as under the full
    // one.
    EXPECT_EQ(value("GameSystems.PLAY_COST"), "30");
    EXPECT_EQ(value("Server.Static.GameSystems.PLAY_COST"), "30");
}

TEST_F(UserDataTest, ANewEngineForgetsEveryGameHolder) {
    LXUser::Init();
    // Sets the coins directly and not through the ledger, so the watcher added below has seen no
    // entry before the restart.
    LXUser::SetCash(40);
    LXUser::StageName = "4x4_1";
    int observed = 0;
    // Holds a reference to a local of this test, one more reason why a watcher must not outlive
    // its engine.
    Ledger::Watch([&observed](const LedgerEntry&) { ++observed; });
    Statics::Locale::SetCurrentLanguage(App::ELanguage::Ko);
    ServerStatic::initialized = true;

    // From here on the values set above must be gone, though the process is the same and nothing
    // was reset by hand.
    StartEngine();
    EXPECT_FALSE(LXUser::IsInitialize());
    EXPECT_TRUE(LXUser::StageName.empty());
    EXPECT_EQ(Statics::Locale::CurrentLanguage(), App::ELanguage::None);
    EXPECT_FALSE(ServerStatic::initialized);
    // Makes a ledger entry on the new engine, which would raise the counter if the old watcher
    // were still listed.
    Ledger::Pay({"after-restart", Currency::Coins, 5});
    EXPECT_EQ(observed, 0) << "the last engine's ledger watcher was called";
}
