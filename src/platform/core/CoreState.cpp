/*
 * Gives the facades the state they work on and keeps the preferences in step with their JSON file.
 * Open loads the file, changes mark the store, and Flush writes it back; a failed write leaves the
 * mark set, so a later flush tries again.
 */
#include "platform/core/CoreState.h"

#include "platform/FileSystem.h"
#include "platform/Log.h"
#include "platform/core/EngineCore.h"

namespace Platform::Core {

EngineState& State() {
    if (auto* engine = EngineCore::Get()) return engine->state();
    // Built on first use and kept for the process, so changes made without an engine stay visible
    // to later calls without one.
    static EngineState detached;
    return detached;
}

void PrefsStore::Open(const std::string& path) {
    path_ = path;
    values_ = nlohmann::ordered_json::object();
    changed_ = false;
    auto text = FileSystem::ReadFile(path);
    if (text && !Read(*text))
        Log::Error("Preferences file " + path + " is not a JSON object; using defaults");
}

bool PrefsStore::Read(std::string_view text) {
    values_ = nlohmann::ordered_json::object();
    auto parsed = nlohmann::ordered_json::parse(text, nullptr, false);
    if (parsed.is_discarded() || !parsed.is_object()) {
        // Rewritten at the next save, so the damage does not outlive this run.
        changed_ = true;
        return false;
    }
    for (auto& [key, value] : parsed.items())
        if (value.is_number() || value.is_string()) values_[key] = value;
    return true;
}

void PrefsStore::Close() {
    Flush();
    path_.clear();
    values_ = nlohmann::ordered_json::object();
    changed_ = false;
}

void PrefsStore::Flush() {
    // After Close the path is empty, so a late flush writes nothing.
    if (!changed_ || path_.empty()) return;
    if (FileSystem::WriteFileAtomic(
            path_,
            values_.dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace) + "\n"))
        changed_ = false;
    else
        Log::Error("Could not write the preferences file " + path_);
}

} // namespace Platform::Core
