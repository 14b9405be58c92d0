// The stage map, the day roll-over of TodayPlayCount, the per-play flags and the attendance
// gifts.

#include <gtest/gtest.h>

#include "TestEngine.h"
#include "data/Locale.h"
#include "data/MessageReward.h"

using Platform::DateTime;
using S = StageStatus;

// Exercises the static LXUser record: a map of days with five slots each, the daily counters and
// flags, and the gifts made at Init. UpdateMap opens the current day and locks what was left
// unplayed before it, while SetTodayPlayCount(0) acts as the day roll-over and may move
// LastPlayDay on. This fixture calls Init in SetUp, so its tests begin on day 0 with the slots
// locked. Tests that need a prepared record or static tables use another fixture and call Init
// themselves, after the preparation.
class StageMapTest : public DataTest {
protected:
    void SetUp() override {
        DataTest::SetUp();
        LXUser::Init();
    }
    static std::vector<S> Day(int day) {
        std::vector<S> slots;
        for (int s = 0; s < 5; ++s)
            slots.push_back(LXUser::GetPlayMap(day, s));
        return slots;
    }
    // Expects five statuses, since each slot is read from the vector without a bounds check. It
    // writes the map only; LastPlayDay stays as it was.
    static void SetDay(int day, std::vector<S> slots) {
        for (int s = 0; s < 5; ++s)
            LXUser::SetPlayMap(day, s, slots[size_t(s)]);
    }
};

TEST_F(StageMapTest, UpdateMapOpensThreeSlotsOfANewDay) {
    LXUser::UpdateMap();
    EXPECT_EQ(Day(0),
              (std::vector<S>{S::not_played, S::not_played, S::not_played, S::locked, S::locked}));
    EXPECT_EQ(Day(1), std::vector<S>(5, S::locked));
}

// Finished means played or mission_succes; a paid first slot does not count. When the day
// advances, slots of the old day still not_played become locked, while paid and finished ones are
// kept.
TEST_F(StageMapTest, RollOverAdvancesOnlyWhenTheFirstStageIsFinished) {
    struct Case {
        std::vector<S> day0;
        int expectedDay;
        std::vector<S> day0After;
    } cases[] = {
        {{S::played, S::not_played, S::not_played, S::locked, S::locked},
         1,
         {S::played, S::locked, S::locked, S::locked, S::locked}},
        {{S::mission_succes, S::paid, S::not_played, S::played, S::locked},
         1,
         {S::mission_succes, S::paid, S::locked, S::played, S::locked}},
        // Slots 1 and 2 finished but not slot 0: the day stays and is not reopened.
        {{S::not_played, S::played, S::mission_succes, S::locked, S::locked},
         0,
         {S::not_played, S::played, S::mission_succes, S::locked, S::locked}},
        {{S::paid, S::locked, S::locked, S::locked, S::locked},
         0,
         {S::paid, S::locked, S::locked, S::locked, S::locked}},
    };
    for (const auto& c : cases) {
        // Each case needs a blank record: the one in memory is dropped first, then the file, and
        // only then does Init run. Otherwise LastPlayDay would carry over from the case before.
        LXUser::Unload();
        std::filesystem::remove(RecordPath());
        LXUser::Init();
        SetDay(0, c.day0);
        // The zero triggers the roll-over, so the day's slots must be in place before it.
        LXUser::SetTodayPlayCount(0);
        EXPECT_EQ(LXUser::LastPlayDay(), c.expectedDay);
        EXPECT_EQ(Day(0), c.day0After);
        if (c.expectedDay == 1) {
            EXPECT_EQ(Day(1), (std::vector<S>{S::not_played, S::not_played, S::not_played,
                                              S::locked, S::locked}));
        }
    }
}

TEST_F(StageMapTest, RollOverClearsTodaysCountersAndFlags) {
    LXUser::SetPaidPlayCount(4);
    for (int k = 1; k <= 5; ++k) {
        LXUser::SetMission(k, true);
        LXUser::SetBonusCoin(k, true);
    }
    LXUser::SetTodayPlayCount(3); // not a new day: only the count changes
    EXPECT_EQ(LXUser::TodayPlayCount(), 3);
    EXPECT_EQ(LXUser::PaidPlayCount(), 4);
    EXPECT_TRUE(LXUser::Mission(5));
    EXPECT_TRUE(LXUser::BonusCoin(1));
    // Init alone opens nothing: without UpdateMap or a roll-over, day 0 is still locked.
    EXPECT_EQ(Day(0), std::vector<S>(5, S::locked));

    LXUser::SetTodayPlayCount(0);
    EXPECT_EQ(LXUser::TodayPlayCount(), 0);
    EXPECT_EQ(LXUser::PaidPlayCount(), 0);
    for (int k = 1; k <= 5; ++k) {
        EXPECT_FALSE(LXUser::Mission(k));
        EXPECT_FALSE(LXUser::BonusCoin(k));
    }
    // The locked first slot is not finished, so the day does not advance, but the roll-over opens
    // day 0 itself.
    EXPECT_EQ(LXUser::GetPlayMap(0, 0), S::not_played);
}

// Valid slots are 0 to 4 and valid days 0 to 499. Reads outside give undifined; a write to a bad
// slot logs an error, whereas a write to a bad day is dropped without one.
TEST_F(StageMapTest, SlotsOutsideTheMap) {
    EXPECT_EQ(LXUser::GetPlayMap(10, 7), S::undifined);
    EXPECT_EQ(LXUser::GetPlayMap(10, -1), S::undifined);
    EXPECT_EQ(LXUser::GetPlayMap(500, 0), S::undifined);
    EXPECT_EQ(LXUser::GetPlayMap(-1, 0), S::undifined);
    LXUser::SetPlayMap(10, 7, S::played);
    EXPECT_EQ(LogsWith("Undifined Stage"), std::vector<std::string>{"error: Undifined Stage 7"});
    LXUser::SetPlayMap(500, 0, S::played); // beyond the last day: ignored
    LXUser::SetPlayMap(-1, 0, S::played);
    // The first slot's stored list must still hold 500 zeros: the writes to days 500 and -1
    // neither lengthened it nor touched an entry.
    EXPECT_EQ(LXUser::StoredJson()["ply_map_1"], KestrelUtil::Json(std::vector<int>(500, 0)));
}

// Day 600 is clamped to 499 for opening slots, yet LastPlayDay itself keeps 600. The roll-over
// looks up slot 0 of day 600, which is undifined and hence not finished.
TEST_F(StageMapTest, UpdateMapBeyondTheLastDayWorksOnTheLastDay) {
    LXUser::SetLastPlayDay(600);
    LXUser::UpdateMap();
    EXPECT_EQ(Day(499),
              (std::vector<S>{S::not_played, S::not_played, S::not_played, S::locked, S::locked}));
    // The first stage of a day beyond the map is never finished: the day stays.
    LXUser::SetTodayPlayCount(0);
    EXPECT_EQ(LXUser::LastPlayDay(), 600);
}

// All earlier days are swept, not just the one before: with the last day at 2, the not_played
// slots of both day 0 and day 1 lock.
TEST_F(StageMapTest, UpdateMapLocksOnlyUnplayedSlotsOfEarlierDays) {
    SetDay(0, {S::played, S::not_played, S::paid, S::mission_succes, S::not_played});
    SetDay(1, {S::not_played, S::not_played, S::played, S::locked, S::locked});
    LXUser::SetLastPlayDay(2);
    LXUser::UpdateMap();
    EXPECT_EQ(Day(0),
              (std::vector<S>{S::played, S::locked, S::paid, S::mission_succes, S::locked}));
    EXPECT_EQ(Day(1), (std::vector<S>{S::locked, S::locked, S::played, S::locked, S::locked}));
    EXPECT_EQ(Day(2),
              (std::vector<S>{S::not_played, S::not_played, S::not_played, S::locked, S::locked}));
}

TEST_F(StageMapTest, MapChangesAreSavedAndRead) {
    LXUser::UpdateMap();
    LXUser::SetPlayMap(0, 0, S::mission_succes);
    LXUser::Save();
    // Dropping the record from memory makes Init read the file, so the statuses below prove the
    // save and not the cached state.
    LXUser::Unload();
    LXUser::Init();
    EXPECT_EQ(LXUser::GetPlayMap(0, 0), S::mission_succes);
    EXPECT_EQ(LXUser::GetPlayMap(0, 1), S::not_played);
}

// Uses DataTest directly because the damaged record must be on disk before the first Init. The
// stored map is indexed by slot, then day: slot 0 knows days 0 and 1 only, and slot 3 knows none.
TEST_F(DataTest, ShortOrMissingStoredMapsAreHandledAtTheirLength) {
    UserData data = UserData::Blank();
    data.ply_map[0].assign(2, 0);
    data.ply_map[3].clear();
    data.l_ply_day = -4; // covered by the check, so only a deliberate edit gets here
    data.message_list.emplace();
    data.SaveToLocal();
    LXUser::Init();
    EXPECT_EQ(LXUser::GetPlayMap(2, 0), S::undifined);
    EXPECT_EQ(LXUser::GetPlayMap(0, 3), S::undifined);
    // With the day at -4, these two calls have no result to compare; they must simply get through
    // without indexing outside the lists.
    LXUser::UpdateMap();
    LXUser::SetTodayPlayCount(0);
    LXUser::SetLastPlayDay(7);
    LXUser::UpdateMap(); // works on day 1, the last of the short first map
    EXPECT_EQ(LXUser::GetPlayMap(1, 0), S::not_played);
    // Opening day 1 would lock slot 3, but its list is empty, so nothing is added to it.
    EXPECT_EQ(LXUser::GetPlayMap(1, 3), S::undifined);
}

// Fixes the clock at 10:00 and loads the locale and gift tables, but leaves Init to each test,
// which can then change the language or the tables first.
class GiftTest : public DataTest {
protected:
    void SetUp() override {
        DataTest::SetUp();
        clock->now = DateTime::FromCivil(2026, 12, 23, 10, 0, 0);
        ServerStatic::Parse<Statics::Locale>(R"([
            {"id": 1, "key": "GIFT", "en": "Gift", "ko": "선물"},
            {"id": 2, "key": "COIN", "en": "Coins", "ko": "코인"},
            {"id": 3, "key": "INGAME_HINT", "en": "Hints", "ko": "힌트"},
            {"id": 4, "key": "MSG_ACCEPT", "en": "Take", "ko": "받기"}])");
        // The ids are deliberately out of order, so following the table differs from sorting by
        // id. Types 3 and 0 yield no gift, which leaves two of the four rows.
        ServerStatic::Parse<Server::Static::MessageReward>(R"([
            {"id": 2, "reward_type": 2, "cnt": 3, "time_min": 90},
            {"id": 1, "reward_type": 1, "cnt": 50, "time_min": 0},
            {"id": 3, "reward_type": 3, "cnt": 9, "time_min": 60},
            {"id": 4, "reward_type": 0, "cnt": 9, "time_min": 60}])");
    }
};

TEST_F(GiftTest, AttendanceGiftsFollowTheTableOrder) {
    App::AppCommon::SetLanguage(App::AppCommon::ELanguage::Ko);
    LXUser::Init();
    // Switched after Init, so Korean texts below show that the messages were worded when the gifts
    // were made and not when they are read.
    App::AppCommon::SetLanguage(App::AppCommon::ELanguage::En); // stored texts stay Korean
    const auto& gifts = LXUser::Messages().Values();
    ASSERT_EQ(gifts.size(), 2u);
    EXPECT_EQ(gifts[0].id, "2");
    EXPECT_EQ(gifts[0].msg, "선물 : <color=red>힌트 x 3</color>");
    EXPECT_EQ(gifts[0].hint, 3);
    EXPECT_EQ(gifts[0].cash, 0);
    // 10:00 plus the row's 90 minutes.
    EXPECT_EQ(gifts[0].tm, "2026-12-23 11:30:00");
    EXPECT_EQ(gifts[0].accept, "받기");
    EXPECT_EQ(gifts[1].id, "1");
    EXPECT_EQ(gifts[1].cash, 50);
    EXPECT_EQ(gifts[1].msgType(), Server::Data::Message::EType::REWARD_ATTEND);
    EXPECT_EQ(gifts[1].expire_day, 7);
}

TEST_F(GiftTest, NoMessageRewardTableMeansNoGifts) {
    // Removes the tables loaded by SetUp. Init must still succeed, with an empty message list and
    // a single log line about the missing table.
    ServerStatic::Clear();
    LXUser::Init();
    EXPECT_TRUE(LXUser::Messages().empty());
    EXPECT_EQ(LogsWith("Table not loaded with Server.Static.MessageReward").size(), 1u);
}
