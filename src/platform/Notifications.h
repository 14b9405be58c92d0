#pragma once
// Local reminders of the device: scheduled by id with a delay, shown by the system when they
// fall due even while the game is closed, cancelled by id. On the desktop the schedule is a
// file of the data folder, and reminders that fell due while the game was closed are shown
// at the next start.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/DateTime.h"
#include "platform/Math.h"

namespace Platform {

// How a reminder presents itself where the system supports it.
struct NotificationStyle {
    Color background{0, 0, 0, 1};
    bool sound = true;
    bool vibrate = true;
    bool lights = true;
    std::string largeIcon; // empty: the app's icon
    std::string soundName; // empty: the system's sound
    std::string channel = "default";
};

struct ScheduledNotification {
    int id = 0;
    std::string title;
    std::string body;
    DateTime fire; // local wall clock
    NotificationStyle style;
};

class Notifications {
public:
    // Schedules a reminder delayMs milliseconds from now, replacing one of the same id.
    static void Schedule(int id, int64_t delayMs, const std::string& title, const std::string& body,
                         const NotificationStyle& style);
    static void Cancel(int id);
    // Removes the reminders already shown from the system's list (none stay on the desktop).
    static void ClearShown();
    // What is scheduled now, by fire time then id.
    static std::vector<ScheduledNotification> Scheduled();
};

} // namespace Platform
