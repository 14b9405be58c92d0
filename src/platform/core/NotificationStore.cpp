/*
 * Keeps the reminder schedule in memory, sorted by fire time, and mirrors it to a JSON file after
 * each change. Public calls go through Current, which opens the store on first use: Open reads the
 * file and ShowDue presents and removes what has fallen due. That is the one moment reminders are
 * shown, so one that falls due later in the run waits for the next opening. Without an engine a
 * detached store serves the same calls in memory alone.
 */
#include "platform/core/NotificationStore.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "platform/FileSystem.h"
#include "platform/Log.h"
#include "platform/Notifications.h"
#include "platform/Time.h"
#include "platform/core/EngineCore.h"

namespace Platform::Core {

namespace {
using Json = nlohmann::ordered_json;

constexpr int kFormatVersion = 1;
constexpr size_t kMaxTextBytes = 4096;

NotificationStore& Detached() {
    static NotificationStore store;
    return store;
}

// Fails on a missing key, a value that is not a string and a text over the byte limit, each of
// which makes Parse reject the file.
bool ReadText(const Json& object, const char* key, std::string& out) {
    auto it = object.find(key);
    if (it == object.end() || !it->is_string()) return false;
    out = it->get<std::string>();
    return out.size() <= kMaxTextBytes;
}

// Equal times fall back to the id, so the order does not depend on when reminders were added.
void SortByFire(std::vector<ScheduledNotification>& entries) {
    std::stable_sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) {
        return a.fire != b.fire ? a.fire < b.fire : a.id < b.id;
    });
}
} // namespace

// All or nothing: a single bad entry empties the result, so callers never see half a schedule.
bool NotificationStore::Parse(std::string_view text, std::vector<ScheduledNotification>& out,
                              std::string& error) {
    out.clear();
    // The false turns exceptions off, so broken text comes back as a discarded value.
    Json root = Json::parse(text, nullptr, false);
    if (root.is_discarded() || !root.is_object()) {
        error = "not a JSON object";
        return false;
    }
    auto list = root.find("notifications");
    if (list == root.end() || !list->is_array()) {
        error = "no \"notifications\" array";
        return false;
    }
    for (const Json& item : *list) {
        ScheduledNotification entry;
        std::string fire;
        auto id = item.is_object() ? item.find("id") : item.end();
        if (!item.is_object() || id == item.end() || !id->is_number_integer() ||
            !ReadText(item, "title", entry.title) || !ReadText(item, "body", entry.body) ||
            !ReadText(item, "fire", fire) || !ReadText(item, "channel", entry.style.channel)) {
            error = "an entry without a whole id, title, body, fire time and channel";
            out.clear();
            return false;
        }
        auto when = DateTime::Parse(fire);
        if (!when) {
            error = "a fire time that is not yyyy-MM-dd HH:mm:ss";
            out.clear();
            return false;
        }
        // An id beyond the int range is pulled to its edge, so 3000000000 becomes 2147483647.
        entry.id = int(std::clamp<int64_t>(id->get<int64_t>(), INT32_MIN, INT32_MAX));
        entry.fire = *when;
        // Entries past the limit are still checked but not kept, and the file's order decides
        // which ones those are.
        if (out.size() < kMaxEntries) out.push_back(std::move(entry));
    }
    SortByFire(out);
    return true;
}

std::string NotificationStore::Serialize(const std::vector<ScheduledNotification>& schedule) {
    Json list = Json::array();
    for (const auto& entry : schedule)
        list.push_back({{"id", entry.id},
                        {"title", entry.title},
                        {"body", entry.body},
                        {"fire", entry.fire.ToString()},
                        {"channel", entry.style.channel}});
    return Json{{"version", kFormatVersion}, {"notifications", list}}.dump(1) + "\n";
}

NotificationStore& NotificationStore::Current() {
    auto* engine = EngineCore::Get();
    NotificationStore& store = engine ? engine->Module<NotificationStore>() : Detached();
    if (!store.opened_) store.Open();
    return store;
}

// Reaches the module directly rather than through Current, so setting a presenter does not open
// the store. It has to be set before the first reminder call, or due reminders go to the log.
// Without an engine the presenter is discarded.
void NotificationStore::SetPresenter(std::unique_ptr<NotificationPresenter> presenter) {
    if (auto* engine = EngineCore::Get())
        engine->Module<NotificationStore>().presenter_ = std::move(presenter);
}

void NotificationStore::Open() {
    // Set before any work, so a failed read is not tried again on each call, and a log handler or
    // presenter that calls back into Current does not start a second opening.
    opened_ = true;
    if (!EngineCore::Get()) return;
    auto read = FileSystem::Read(FileSystem::DataPath(kFileName));
    if (read.status == FileSystem::ReadResult::Status::Failed) {
        Log::Error(std::string("[Notifications] The reminder schedule cannot be read: ") +
                   read.error);
        return;
    }
    // Having no data for any other reason is no error: the schedule quietly starts empty.
    if (!read.ok()) return;
    std::string error;
    if (!Parse(read.bytes, entries_, error)) {
        // Reminders are rebuilt at every start, so nothing of the player's is lost.
        Log::Error("[Notifications] The reminder schedule is damaged (" + error +
                   "): it starts empty");
        return;
    }
    ShowDue();
}

void NotificationStore::ShowDue() {
    DateTime now = Time::Now();
    // Moves due entries to the front while both groups keep their order. At 12:00, entries for
    // 11:00, 12:00 and 13:00 split after the second, since a time equal to now counts as due.
    auto due = std::stable_partition(entries_.begin(), entries_.end(),
                                     [now](const auto& entry) { return entry.fire <= now; });
    if (due == entries_.begin()) return;
    for (auto it = entries_.begin(); it != due; ++it)
        if (!presenter_ || !presenter_->Show(it->title, it->body))
            Log::Info("[Notifications] " + it->title + ": " + it->body + " (due " +
                      it->fire.ToString() + ")");
    entries_.erase(entries_.begin(), due);
    // Saved at once, so the reminders just shown do not appear again at the next start.
    Write();
}

void NotificationStore::Schedule(ScheduledNotification entry) {
    // A reminder with the same id is replaced. Removing it before the size check lets a full
    // schedule of 64 still update one of its own; when the check does refuse, nothing was removed
    // and the file needs no write.
    std::erase_if(entries_, [&](const auto& e) { return e.id == entry.id; });
    if (entries_.size() >= kMaxEntries) {
        Log::Error("[Notifications] The schedule is full: reminder " + std::to_string(entry.id) +
                   " is dropped");
        return;
    }
    entries_.push_back(std::move(entry));
    SortByFire(entries_);
    Write();
}

void NotificationStore::Cancel(int id) {
    // The file is rewritten only when something was removed.
    if (std::erase_if(entries_, [id](const auto& e) { return e.id == id; }) > 0) Write();
}

void NotificationStore::Write() {
    if (!EngineCore::Get()) return;
    FileSystem::WriteFileAtomic(FileSystem::DataPath(kFileName), Serialize(entries_));
}

} // namespace Platform::Core

namespace Platform {

// The division drops the part of a second: 1500 ms asked for at 10:00:00 fires at 10:00:01.
void Notifications::Schedule(int id, int64_t delayMs, const std::string& title,
                             const std::string& body, const NotificationStyle& style) {
    // The wall clock has whole seconds; a delay that ends inside a second fires in it.
    DateTime fire = Time::Now().AddSeconds(delayMs / 1000);
    Core::NotificationStore::Current().Schedule({id, title, body, fire, style});
}

void Notifications::Cancel(int id) {
    Core::NotificationStore::Current().Cancel(id);
}

void Notifications::ClearShown() {
    // The desktop keeps no list of shown reminders; opening the store shows those due.
    Core::NotificationStore::Current();
}

// Returns a copy, which later calls to Schedule or Cancel do not alter.
std::vector<ScheduledNotification> Notifications::Scheduled() {
    return Core::NotificationStore::Current().entries();
}

} // namespace Platform
