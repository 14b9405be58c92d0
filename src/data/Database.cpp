/*
 * Loads the static tables through the one loader that Awake made the singleton. Load starts its
 * routine, LoadTables reads the version file and passes each table's text to the virtual
 * ParseStatic. Once ServerStatic::initialized is set, Load answers without needing a loader.
 */
#include "data/Database.h"

#include "data/Locale.h"
#include "data/ServerStatic.h"
#include "data/Systems.h"
#include "platform/ClassRegistry.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Resources.h"

namespace App {

Database* Database::singleton = nullptr;

namespace {
// The constant exists for its initializer, which registers the reset that clears the pointer.
[[maybe_unused]] const bool kResetRegistered =
    Platform::Engine::RegisterReset([] { Database::singleton = nullptr; });
} // namespace

void Database::Awake() {
    singleton = this;
    Init();
}

void Database::OnDestroy() {
    // If another loader has woken since, the pointer is already its own and must stay.
    if (singleton == this) singleton = nullptr;
}

void Database::Load(std::function<void(bool)> callback) {
    if (ServerStatic::initialized) {
        callback(true);
        return;
    }
    if (!singleton) {
        Platform::Log::Error("[App.Database] No loader in the scene");
        callback(false);
        return;
    }
    singleton->StartRoutine(singleton->Co_Load(std::move(callback)));
}

Platform::Routine Database::Co_Load(std::function<void(bool)> callback) {
    bool loaded = LoadTables();
    co_await Platform::NextFrame();
    // Raised before the callback, so code that runs from it already finds the tables marked as
    // loaded.
    if (loaded) ServerStatic::initialized = true;
    callback(loaded);
}

bool Database::LoadTables() {
    auto versions = Platform::Resources::LoadText("text/statics/versions");
    auto json = versions ? KestrelUtil::RecordJson::Parse(*versions) : std::nullopt;
    if (!json || !json->is_object()) {
        Platform::Log::Error("[App.Database] text/statics/versions is missing or not an object");
        return false;
    }
    staticVersionSet = std::move(*json);
    for (const auto& [name, version] : staticVersionSet.items()) {
        // The version is part of the file name: systems at version 3 is read from
        // text/statics/systems3.
        std::string path =
            "text/statics/" + name + std::to_string(KestrelUtil::RecordJson::IntOf(&version));
        // A table without a file is skipped, and the load still counts as successful.
        if (!Platform::Resources::Exists(path)) continue;
        if (auto text = Platform::Resources::LoadText(path)) ParseStatic(name, *text);
    }
    return true;
}

void Database::ParseStatic(const std::string& key, std::string_view jsonString) {
    if (key == "systems")
        ServerStatic::Parse<Statics::Systems>(jsonString);
    else if (key == "locale")
        ServerStatic::Parse<Statics::Locale>(jsonString);
}

void Database::Reflect() {
    Platform::ClassBuilder<Database>("Database", "App.Database");
}

} // namespace App
