#include "data/ServerStatic.h"

#include "platform/Engine.h"

namespace {
// Each engine loads the tables from its own resource folder.
[[maybe_unused]] const bool kResetRegistered = Platform::Engine::RegisterReset(ServerStatic::Clear);
} // namespace

std::string ServerStatic::RowFaults(int32_t id, size_t index,
                                    const std::vector<std::string>& faults) {
    std::string line =
        id > 0 ? "row " + std::to_string(id) : "row at index " + std::to_string(index);
    for (size_t i = 0; i < faults.size(); ++i)
        line += (i == 0 ? " " : ", ") + faults[i];
    return line;
}

void ServerStatic::ReportFaults(std::string_view table, const std::vector<std::string>& faults,
                                std::string& reported) {
    if (faults.empty()) {
        reported.clear();
        return;
    }
    // A table with a fault in every row would otherwise make a line of megabytes.
    constexpr size_t kShown = 20;
    std::string line = "[ServerStatic] " + std::string(table) + ": ";
    for (size_t i = 0; i < faults.size() && i < kShown; ++i)
        line += (i == 0 ? "" : "; ") + faults[i];
    if (faults.size() > kShown)
        line += "; and " + std::to_string(faults.size() - kShown) + " more rows";
    if (line == reported) return;
    reported = line;
    Platform::Log::Warning(line);
}

void ServerStatic::Clear() {
    object_set.clear();
    initialized = false;
    ++generation_;
}
