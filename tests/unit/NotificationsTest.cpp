// The reminder series and the desktop's schedule file: one series of nine from 12:00 of the
// start's day, replaced at every start; a damaged file; reminders that fell due while closed.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "TestEngine.h"
#include "platform/FileSystem.h"
#include "platform/Notifications.h"
#include "platform/core/NotificationStore.h"
#include "shell/Findlet.h"

using namespace Platform;

namespace {

class NotificationsTest : public DataTest {
protected:
    std::vector<std::string> FireTimes() {
        std::vector<std::string> out;
        for (auto& entry : Notifications::Scheduled())
            out.push_back(std::to_string(entry.id) + " " + entry.fire.ToString());
        return out;
    }
    std::string ScheduleFile() const { return dataDir + "/" + Core::NotificationStore::kFileName; }
};

const std::vector<std::string> kSeriesFromDec23 = {
    "1 2026-12-24 12:00:00", "2 2026-12-25 12:00:00", "3 2026-12-26 12:00:00",
    "4 2026-12-27 12:00:00", "5 2026-12-28 12:00:00", "6 2026-12-29 12:00:00",
    "7 2026-12-30 12:00:00", "8 2027-01-02 12:00:00", "9 2027-01-09 12:00:00"};

} // namespace

TEST_F(NotificationsTest, AStartAtElevenAtNightCountsFromNoonOfThatDay) {
    clock->now = DateTime::FromCivil(2026, 12, 23, 23, 0, 0);
    Findlet::SetLocalNotification();
    EXPECT_EQ(FireTimes(), kSeriesFromDec23);
    // The first reminder is 13 hours away, not a day.
    EXPECT_EQ(Notifications::Scheduled().front().fire.SecondsSince(clock->now), 13 * 3600);
    EXPECT_EQ(Notifications::Scheduled().front().title, "TITLE_POST_LABEL"); // no tables loaded
}

TEST_F(NotificationsTest, TwoStartsOnOneDayLeaveOneSeries) {
    clock->now = DateTime::FromCivil(2026, 12, 23, 8, 0, 0);
    Findlet::SetLocalNotification();
    StartEngine(); // the app reopened on the same data folder
    clock->now = DateTime::FromCivil(2026, 12, 23, 21, 30, 0);
    ASSERT_EQ(Notifications::Scheduled().size(), 9u); // read back from the file
    Findlet::SetLocalNotification();
    EXPECT_EQ(FireTimes(), kSeriesFromDec23);
}

TEST_F(NotificationsTest, ADamagedFileGivesOneErrorAnEmptyScheduleAndIsRewritten) {
    std::ofstream(ScheduleFile()) << "{\"notifications\": [{\"id\": \"one\"";
    StartEngine();
    EXPECT_TRUE(Notifications::Scheduled().empty());
    EXPECT_EQ(LogsWith("reminder schedule is damaged").size(), 1u);
    Findlet::SetLocalNotification();
    std::vector<ScheduledNotification> reread;
    std::string error;
    auto text = FileSystem::ReadFile(ScheduleFile());
    ASSERT_TRUE(text);
    EXPECT_TRUE(Core::NotificationStore::Parse(*text, reread, error)) << error;
    EXPECT_EQ(reread.size(), 9u);
}

TEST_F(NotificationsTest, RemindersDueWhileClosedAreShownAtTheNextStart) {
    clock->now = DateTime::FromCivil(2026, 12, 23, 10, 0, 0);
    Findlet::SetLocalNotification();
    StartEngine();
    clock->now = DateTime::FromCivil(2026, 12, 25, 18, 0, 0); // ids 1 and 2 have passed
    logs.clear();
    EXPECT_EQ(Notifications::Scheduled().size(), 7u);
    // Without a notification service (headless) they go to the log, once each.
    EXPECT_EQ(LogsWith("due 2026-12-24 12:00:00").size(), 1u);
    EXPECT_EQ(LogsWith("due 2026-12-25 12:00:00").size(), 1u);
}
