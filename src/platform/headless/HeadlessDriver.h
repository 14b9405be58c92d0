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
#include "platform/ScriptCommands.h"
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

class HeadlessDriver : private ScriptHost {
public:
    // Creates the engine with the headless clock, audio, device and log recorders.
    HeadlessDriver(const HeadlessOptions& options, std::ostream& out, std::ostream& err);
    ~HeadlessDriver();
    HeadlessDriver(const HeadlessOptions&) = delete;
    HeadlessDriver& operator=(const HeadlessDriver&) = delete;

    // Runs the script to its end or to `quit`, writing each print to out as it happens. The
    // exit status: 0, or 2 after one line on err when a line could not run. Besides its own,
    // the driver runs the commands and prints that modules registered (ScriptCommands).
    int Run(std::istream& script, const std::string& scriptName);

    const std::string& dataDir() const { return dataDir_; }

private:
    using Args = ScriptCommands::Args;
    // The driver's own commands and prints, then the modules' (which cannot replace them).
    using Table = std::map<std::string, ScriptCommands::Entry, std::less<>>;
    void BuildTables();
    void Dispatch(const Table& table, std::string_view what, const Args& words);

    // ScriptHost, for the modules' commands and the driver's own.
    bool Started() const override { return started_; }
    // Frames of 1/60 s; the wall clock may not pass the latest time `clock` accepts.
    void RunFrames(int64_t count) override;
    void Touch(TouchPhase phase, int pointer, Vec2 at) override;
    void Tap(Button& button, std::string_view what) override;
    void Emit(const nlohmann::ordered_json& object) override;

    // A press, a frame, the release and a frame: a handler that fires one frame after the
    // press has run when a tap returns.
    void PressAndRelease(Vec2 at);
    void Finish(); // the application quits as the engine's would: hooks, then the flush

    void Clock(const Args& args);
    void Start(const Args& args);
    void Wait(const Args& args);
    void Frames(const Args& args);
    void TapCommand(const Args& args);
    void TapAt(const Args& args);
    void TouchCommand(const Args& args);
    // The mouse wheel over (X, Y), scrolling DY reference units; the next frame takes it.
    void WheelCommand(const Args& args);
    void KeyCommand(const Args& args);
    void Focus(const Args& args);
    void Print(const Args& args);
    void Screenshot(const Args& args);
    void Quit(const Args& args);

    void PrintField(const Args& args);
    void PrintStatic(const Args& args);
    void PrintRecord(const Args& args);
    void PrintPrefs(const Args& args);
    void PrintLog(const Args& args);
    void PrintSounds(const Args& args);
    void PrintUrls(const Args& args);

    Table commands_, prints_;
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
