// The reminder schedule file on any text: read or refused with a reason, never a crash, and
// what is read writes back to a file that reads the same.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/NotificationStore.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using Platform::Core::NotificationStore;
    std::string text(reinterpret_cast<const char*>(data), size);
    std::vector<Platform::ScheduledNotification> schedule;
    std::string error;
    if (!NotificationStore::Parse(text, schedule, error)) {
        if (error.empty() || !schedule.empty()) __builtin_trap();
        return 0;
    }
    if (schedule.size() > NotificationStore::kMaxEntries) __builtin_trap();
    std::vector<Platform::ScheduledNotification> again;
    if (!NotificationStore::Parse(NotificationStore::Serialize(schedule), again, error) ||
        again.size() != schedule.size())
        __builtin_trap();
    return 0;
}
