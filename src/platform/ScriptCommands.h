#pragma once
// Commands and prints that modules add to scenario scripts ("level", "drag", "print grid"):
// each module registers its own, once, as it registers its inspector values. The headless
// driver knows only the engine's commands and finds the rest here.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/Math.h"

namespace Platform {

enum class TouchPhase { Down, Move, Up };

// What a command may ask of the script that runs it.
class ScriptHost {
public:
    virtual ~ScriptHost() = default;
    virtual bool Started() const = 0;          // `start` has run
    virtual void RunFrames(int64_t count) = 0; // frames of 1/60 s on the virtual clock
    // One raw pointer event, reference units with the origin top-left; the next frame takes it.
    virtual void Touch(TouchPhase phase, int pointer, Vec2 at) = 0;
    virtual void Emit(const nlohmann::ordered_json& line) = 0; // one printed JSON line
};

// A line that cannot run: the driver writes the message with the script's name and line number
// and ends the run with status 2.
class ScriptError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class ScriptCommands {
public:
    using Args = std::vector<std::string>;
    using Command = std::function<void(const Args& args, ScriptHost& host)>;
    // Gives the JSON object that the print writes (floats are rounded as in every print).
    using Print = std::function<nlohmann::ordered_json(const Args& args)>;

    struct Entry {
        std::string usage; // shown when the arguments do not fit: "drag R0 C0 R1 C1 [R C ...]"
        size_t minArgs = 0, maxArgs = 0;
        Command command; // set for commands
        Print print;     // set for prints
    };

    // Registering a name again replaces the entry (as for inspector values); the driver's own
    // commands and prints always come first.
    static void AddCommand(std::string name, std::string usage, size_t minArgs, size_t maxArgs,
                           Command run);
    // `print KIND ...`: usage is the whole line, "print grid".
    static void AddPrint(std::string kind, std::string usage, size_t minArgs, size_t maxArgs,
                         Print print);

    static const Entry* FindCommand(std::string_view name);
    static const Entry* FindPrint(std::string_view kind);
    static std::vector<std::string> CommandNames();
    static std::vector<std::string> PrintKinds();
};

} // namespace Platform
