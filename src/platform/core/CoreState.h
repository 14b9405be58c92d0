#pragma once
// The engine's state behind the platform's static facades (Time, PlayerPrefs, Resources,
// MainThread, tweens, ...): each engine owns one, and the facades read the current engine's.
// Only the engine core and the frontends include this.

#include <cstdint>
#include <mutex>
#include <random>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/MainThreadQueue.h"
#include "platform/core/TweenManager.h"

namespace Platform::Core {

struct ClockState {
    double gameTime = 0;
    double realTime = 0;
    double deltaTime = 0;
    double unscaledDeltaTime = 0;
    double timeScale = 1;
    double levelLoadGameTime = 0;
    int64_t frameCount = 0;
};

// The preference store's content and its file. Keys keep the order they were added in (the
// file is written so), and a hash index finds them, so that loading and lookups stay linear
// however many keys the file holds.
class PrefsStore {
public:
    using Value = nlohmann::ordered_json;

    // Reads the file. Damaged content: defaults, a backup of it and an error line. A file that
    // exists but cannot be read: defaults and an error line, and this run never writes it.
    void Open(const std::string& path);
    // Takes the store's content from a file's text; false (and an empty store that the next
    // flush rewrites) when the text is not a JSON object. Values other than numbers and texts
    // are dropped; of a key given twice the last value counts.
    bool Read(std::string_view text);
    void Close();
    void Flush(); // writes atomically when changed
    void MarkChanged() { changed_ = true; }

    const Value* Find(std::string_view key) const;
    void Set(std::string_view key, Value value); // marks the store changed when the value is new
    void Erase(std::string_view key);
    void Clear();
    Value Snapshot() const; // every key with its value, in stored order

private:
    struct Hash {
        using is_transparent = void;
        size_t operator()(std::string_view key) const { return std::hash<std::string_view>{}(key); }
    };
    void Put(std::string key, Value value);

    std::string path_;
    // In the order added; an erased key leaves a discarded value, skipped when written.
    std::vector<std::pair<std::string, Value>> entries_;
    std::unordered_map<std::string, size_t, Hash, std::equal_to<>> index_;
    bool changed_ = false;
    bool writable_ = true;
};

struct Folders {
    std::string resources;
    std::string data;
};

struct AppState {
    std::string version = "1.0.0";
    int targetFrameRate = 60;
    bool quitting = false;
    bool headless = false;
    std::string deviceId;
};

struct EngineState {
    ClockState clocks;
    PrefsStore prefs;
    Folders paths;
    std::mt19937_64 random;
    AppState app;
    TweenManager tweens;
    MainThreadQueue mainThread;
};

// The current engine's state; with no engine, a detached state that no engine reads, so that a
// facade called between engines neither crashes nor leaks into the next engine.
EngineState& State();

inline ClockState& Clocks() {
    return State().clocks;
}
inline PrefsStore& Prefs() {
    return State().prefs;
}
inline Folders& Paths() {
    return State().paths;
}
inline std::mt19937_64& RandomEngine() {
    return State().random;
}
inline AppState& App() {
    return State().app;
}

} // namespace Platform::Core
