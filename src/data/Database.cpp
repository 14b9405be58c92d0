#include "data/Database.h"

#include <optional>
#include <unordered_map>
#include <utility>
#include <vector>

#include "data/Locale.h"
#include "data/ServerStatic.h"
#include "data/Systems.h"
#include "platform/ClassRegistry.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Resources.h"

namespace App {

namespace {
using KestrelUtil::Json;

// Reads the members of the version file's object in file order, and stops at the first name
// past the limit: however long the file, only the names that can be loaded are read. A member
// repeated keeps its first place and its last value, as in a parsed tree. Versions are
// numbers; a nested value (which reads as version 0) is kept as null.
class VersionListReader {
public:
    explicit VersionListReader(size_t limit) : limit_(limit) {}

    // The version object, or nullopt when the text is not a JSON object. cut() tells whether
    // names past the limit were left unread.
    std::optional<Json> Read(std::string_view text) {
        bool complete = Json::sax_parse(text.begin(), text.end(), this);
        if (!complete && !cut_) return std::nullopt;
        Json object = Json::object();
        for (auto& [name, version] : members_)
            object[name] = std::move(version); // at most limit names: no scan worth avoiding
        return object;
    }
    bool cut() const { return cut_; }

    bool null() { return Value(nullptr); }
    bool boolean(bool v) { return Value(v); }
    bool number_integer(Json::number_integer_t v) { return Value(v); }
    bool number_unsigned(Json::number_unsigned_t v) { return Value(v); }
    bool number_float(Json::number_float_t v, const Json::string_t&) { return Value(v); }
    bool string(Json::string_t& v) { return Value(std::move(v)); }
    bool binary(Json::binary_t&) { return Value(nullptr); }
    bool start_object(std::size_t) { return Open(true); }
    bool start_array(std::size_t) { return Open(false); }
    bool end_object() { return Close(); }
    bool end_array() { return Close(); }
    bool key(Json::string_t& name) {
        if (depth_ != 1) return true;
        auto [it, added] = index_.try_emplace(name, members_.size());
        if (added) {
            if (members_.size() == limit_) {
                cut_ = true;
                return false;
            }
            members_.emplace_back(std::move(name), nullptr);
        }
        current_ = it->second;
        return true;
    }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) {
        return false;
    }

private:
    bool Value(Json&& value) {
        if (depth_ == 0) return false; // a bare value, not an object
        if (depth_ == 1) members_[current_].second = std::move(value);
        return true;
    }
    bool Open(bool object) {
        if (depth_ == 0 && !object) return false;
        if (depth_ == 1) members_[current_].second = nullptr;
        ++depth_;
        return true;
    }
    bool Close() {
        --depth_;
        return true;
    }

    size_t limit_;
    size_t depth_ = 0;
    size_t current_ = 0;
    bool cut_ = false;
    std::vector<std::pair<std::string, Json>> members_;
    std::unordered_map<std::string, size_t> index_;
};
} // namespace

Database* Database::singleton = nullptr;

namespace {
[[maybe_unused]] const bool kResetRegistered =
    Platform::Engine::RegisterReset([] { Database::singleton = nullptr; });
} // namespace

void Database::Awake() {
    singleton = this;
    Init();
}

void Database::OnDestroy() {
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
    if (loaded) ServerStatic::initialized = true;
    callback(loaded);
}

bool Database::LoadTables() {
    auto versions = Platform::Resources::LoadText("text/statics/versions");
    VersionListReader reader(kMaxTables);
    auto json = versions ? reader.Read(*versions) : std::nullopt;
    if (!json) {
        Platform::Log::Error("[App.Database] text/statics/versions is missing or not an object");
        return false;
    }
    if (reader.cut())
        Platform::Log::Error("[App.Database] text/statics/versions names more than " +
                             std::to_string(kMaxTables) + " tables; only the first " +
                             std::to_string(kMaxTables) + " are loaded");
    staticVersionSet = std::move(*json);
    for (const auto& [name, version] : staticVersionSet.items()) {
        std::string path =
            "text/statics/" + name + std::to_string(KestrelUtil::RecordJson::IntOf(&version));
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
