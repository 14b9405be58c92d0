#include "platform/core/CoreState.h"

#include "platform/FileSystem.h"
#include "platform/Log.h"
#include "platform/core/EngineCore.h"

namespace Platform::Core {

EngineState& State() {
    if (auto* engine = EngineCore::Get()) return engine->state();
    static EngineState detached;
    return detached;
}

void PrefsStore::Open(const std::string& path) {
    path_ = path;
    values_ = nlohmann::ordered_json::object();
    changed_ = false;
    writable_ = true;
    auto file = FileSystem::Read(path);
    if (file.status == FileSystem::ReadResult::Status::Failed) {
        // The settings in it may be sound: this run must not replace them with defaults.
        writable_ = false;
        Log::Error("Cannot read the preferences file " + path + ": " + file.error +
                   "; using defaults, and the file is not written in this run");
        return;
    }
    if (file.ok() && !Read(file.bytes)) {
        auto backup = FileSystem::KeepBackup(path, file.bytes);
        Log::Error("Preferences file " + path + " is not a JSON object; using defaults" +
                   (backup ? "; its content is kept in " + *backup : std::string()));
    }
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
    writable_ = true;
}

void PrefsStore::Flush() {
    if (!changed_ || path_.empty() || !writable_) return;
    if (FileSystem::WriteFileAtomic(
            path_,
            values_.dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace) + "\n"))
        changed_ = false;
    else
        Log::Error("Could not write the preferences file " + path_);
}

} // namespace Platform::Core
