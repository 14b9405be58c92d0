#pragma once
// The engine's state behind the platform's static facades (Time, PlayerPrefs, Resources,
// MainThread, tweens, ...): each engine owns one, and the facades read the current engine's.
// Only the engine core and the frontends include this.

#include <cstdint>
#include <mutex>
#include <random>
#include <string>
#include <string_view>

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

// The preference store's content and its file.
class PrefsStore {
public:
    void Open(const std::string& path); // reads the file; bad content: defaults + error line
    // Takes the store's content from a file's text; false (and an empty store that the next
    // flush rewrites) when the text is not a JSON object. Values other than numbers and texts
    // are dropped.
    bool Read(std::string_view text);
    void Close();
    nlohmann::ordered_json& values() { return values_; }
    void MarkChanged() { changed_ = true; }
    void Flush(); // writes atomically when changed

private:
    std::string path_;
    nlohmann::ordered_json values_ = nlohmann::ordered_json::object();
    bool changed_ = false;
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
