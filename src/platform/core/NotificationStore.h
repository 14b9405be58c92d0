#pragma once
// The desktop's reminder schedule: kept in "notifications.json" of the data folder, written
// atomically on every change. When the store opens (the first reminder call of a run), every
// reminder whose time passed while the game was closed is shown through the frontend's
// presenter, or as a log line where the desktop has no notification service, and leaves the
// schedule.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Notifications.h"

namespace Platform::Core {

// The desktop's notification service; Show is false when none answers.
class NotificationPresenter {
public:
    virtual ~NotificationPresenter() = default;
    virtual bool Show(const std::string& title, const std::string& body) = 0;
};

class NotificationStore {
public:
    static constexpr const char* kFileName = "notifications.json";
    static constexpr size_t kMaxEntries = 64;

    // Reads a schedule file's text; false with a one-line reason when it is not one (the
    // schedule is then empty). At most kMaxEntries reminders are kept.
    static bool Parse(std::string_view text, std::vector<ScheduledNotification>& out,
                      std::string& error);
    static std::string Serialize(const std::vector<ScheduledNotification>& schedule);

    // The current engine's store, opened on first use.
    static NotificationStore& Current();
    // Where due reminders are shown; the headless build sets none.
    static void SetPresenter(std::unique_ptr<NotificationPresenter> presenter);

    void Schedule(ScheduledNotification entry);
    void Cancel(int id);
    const std::vector<ScheduledNotification>& entries() const { return entries_; }

private:
    void Open();
    void ShowDue();
    void Write();

    bool opened_ = false;
    std::vector<ScheduledNotification> entries_;
    std::unique_ptr<NotificationPresenter> presenter_;
};

} // namespace Platform::Core
