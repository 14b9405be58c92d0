#pragma once
// Runs the real game with no window on the virtual clock, driven by a scenario script: starts
// the engine with the headless services, runs each command and prints what the script asks.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <istream>
#include <map>
#include <memory>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/Math.h"
#include "platform/core/FrontendSettings.h"

namespace Platform::Core {
class EngineCore;
}

namespace Platform::Headless {

class AudioRecorder;
class DeviceRecorder;
class LogRecorder;
class SceneProbe;
class VirtualClock;

struct HeadlessOptions {
    std::string resourcesDir;
    std::string dataDir; // empty: a fresh temporary folder, removed when the run ends
    Core::FrontendSettings settings;
    uint64_t seed = 0;
    std::string version = "1.0.0";
    // Builds the first scene for `start` (the game's classes are the caller's to know); false
    // with one line per problem when it cannot.
    std::function<bool(std::vector<std::string>& errors)> start;
    // Draws the current frame into a PNG file for `screenshot` (the desktop renderer, which
    // this frontend does not include); false when it could not. Without it, `screenshot` fails.
    std::function<bool(const std::string& pngPath)> screenshot;
};

class HeadlessDriver {
public:
    // Creates the engine with the headless clock, audio, device and log recorders.
    HeadlessDriver(const HeadlessOptions& options, std::ostream& out, std::ostream& err);
    ~HeadlessDriver();
    HeadlessDriver(const HeadlessOptions&) = delete;
    HeadlessDriver& operator=(const HeadlessDriver&) = delete;

    // Runs the script to its end or to `quit`, writing each print to out as it happens. The
    // exit status: 0, or 2 after one line on err when a line could not run.
    int Run(std::istream& script, const std::string& scriptName);

    const std::string& dataDir() const { return dataDir_; }

private:
    using Args = std::vector<std::string>;
    struct Command {
        size_t minArgs, maxArgs;
        const char* usage;
        void (HeadlessDriver::*run)(const Args&);
    };
    // One entry per command; `print` has its own table of kinds.
    static const std::map<std::string, Command, std::less<>>& Commands();
    static const std::map<std::string, Command, std::less<>>& PrintKinds();
    void Dispatch(const std::map<std::string, Command, std::less<>>& table, std::string_view what,
                  const Args& words);

    void Execute(const Args& words);
    void RunFrames(int64_t count);
    // A press, a frame, the release and a frame: a handler that fires one frame after the
    // press has run when a tap returns.
    void PressAndRelease(Vec2 at);
    void Emit(const nlohmann::ordered_json& object);
    void Finish(); // the application quits as the engine's would: hooks, then the flush

    void Clock(const Args& args);
    void Start(const Args& args);
    void Wait(const Args& args);
    void Frames(const Args& args);
    void Tap(const Args& args);
    void TapAt(const Args& args);
    void Touch(const Args& args);
    void KeyCommand(const Args& args);
    void Focus(const Args& args);
    void Print(const Args& args);
    void Screenshot(const Args& args);
    void Quit(const Args& args);

    void PrintField(const Args& args);
    void PrintStatic(const Args& args);
    void PrintRecord(const Args& args);
    void PrintPrefs(const Args& args);
    void PrintPopups(const Args& args);
    void PrintLog(const Args& args);
    void PrintSounds(const Args& args);
    void PrintUrls(const Args& args);

    std::ostream& out_;
    std::ostream& err_;
    std::function<bool(std::vector<std::string>& errors)> start_;
    std::function<bool(const std::string& pngPath)> screenshot_;
    std::string dataDir_;
    std::filesystem::path tempDir_; // removed at the end when the run made it
    std::unique_ptr<LogRecorder> log_;
    Core::EngineCore* engine_ = nullptr;
    VirtualClock* clock_ = nullptr;
    AudioRecorder* audio_ = nullptr;
    DeviceRecorder* device_ = nullptr;
    std::unique_ptr<SceneProbe> probe_;
    bool started_ = false;
    bool finished_ = false;
};

} // namespace Platform::Headless
