#pragma once
// Commands and prints that modules add to scenario scripts ("level", "drag", "print grid"):
// each module registers its own, once, as it registers its inspector values. The headless
// driver knows only the engine's commands and finds the rest here. An entry declares its
// arguments' types and what it needs before it runs, so that every refusal reads the same.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <limits>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/Math.h"

namespace Platform {

class Button;

enum class TouchPhase { Down, Move, Up };

// What a command may ask of the script that runs it.
class ScriptHost {
public:
    virtual ~ScriptHost() = default;
    virtual bool Started() const = 0;          // `start` has run
    virtual void RunFrames(int64_t count) = 0; // frames of 1/60 s on the virtual clock
    // One raw pointer event, reference units with the origin top-left; the next frame takes it.
    virtual void Touch(TouchPhase phase, int pointer, Vec2 at) = 0;
    // Presses and releases at the button's centre, as `tap` does; a ScriptError naming `what`
    // when the button is hidden, not interactable, or another node takes the press.
    virtual void Tap(Button& button, std::string_view what) = 0;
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
    // One argument as the usage line names it, and what it must be.
    struct Param {
        enum class Type { Word, Whole, Number };
        std::string name; // "DAY"
        Type type = Type::Word;
        double min = std::numeric_limits<int>::min(), max = std::numeric_limits<int>::max();
        // A word from these (any word when empty); for a number, words taken besides one.
        std::vector<std::string> choices;
        bool optional = false; // only at the end of the list

        static Param Word(std::string name) { return Make(std::move(name), Type::Word, 0, 0); }
        static Param OneOf(std::string name, std::vector<std::string> choices) {
            Param p = Make(std::move(name), Type::Word, 0, 0);
            p.choices = std::move(choices);
            return p;
        }
        static Param Whole(std::string name, int64_t min = std::numeric_limits<int>::min(),
                           int64_t max = std::numeric_limits<int>::max()) {
            return Make(std::move(name), Type::Whole, double(min), double(max));
        }
        static Param Number(std::string name, double min, double max) {
            return Make(std::move(name), Type::Number, min, max);
        }
        Param Or(std::string word) && {
            choices.push_back(std::move(word));
            return std::move(*this);
        }
        Param Optional() && {
            optional = true;
            return std::move(*this);
        }

    private:
        static Param Make(std::string name, Type type, double min, double max) {
            Param p;
            p.name = std::move(name);
            p.type = type;
            p.min = min;
            p.max = max;
            return p;
        }
    };

    // What must hold before a command runs. The engine checks Start itself; the game says what
    // the others mean (DefineNeed).
    enum Need : unsigned {
        kStart = 1u << 0,  // `start` has run
        kRecord = 1u << 1, // the player record is loaded
        kStage = 1u << 2,  // a stage's letter grid is on screen
    };

    struct Spec {
        Spec(std::string usage = {}, std::vector<Param> params = {},
             std::vector<Param> repeated = {}, unsigned needs = 0)
            : usage(std::move(usage)), params(std::move(params)), repeated(std::move(repeated)),
              needs(needs) {}
        std::string usage; // shown when the arguments do not fit: "drag R0 C0 R1 C1 [R C ...]"
        std::vector<Param> params;
        // Arguments after params, taken in groups of these, any number of times.
        std::vector<Param> repeated;
        unsigned needs = 0; // Need flags
    };

    // The words after the command's name, checked against its Spec: Whole and Number read the
    // value of an argument declared with that type.
    class Args : public std::vector<std::string> {
    public:
        using std::vector<std::string>::vector;
        Args(std::vector<std::string> words) : std::vector<std::string>(std::move(words)) {}
        int64_t Whole(size_t i) const;
        int Int(size_t i) const { return int(Whole(i)); }
        double Number(size_t i) const;
    };

    using Command = std::function<void(const Args& args, ScriptHost& host)>;
    // Gives the JSON object that the print writes (floats are rounded as in every print).
    using Print = std::function<nlohmann::ordered_json(const Args& args)>;

    struct Entry {
        Spec spec;
        Command command; // set for commands
        Print print;     // set for prints
    };

    // Registering a name again replaces the entry (as for inspector values); the driver's own
    // commands and prints always come first.
    static void AddCommand(std::string name, Spec spec, Command run);
    // `print KIND ...`: the usage is the whole line, "print grid".
    static void AddPrint(std::string kind, Spec spec, Print print);
    // How the game tells whether kRecord or kStage holds; a need nobody defined never holds.
    static void DefineNeed(Need need, std::function<bool()> holds);

    // Refuses words that do not fit the entry (ScriptError, one wording for every command),
    // then a command whose needs do not hold. `name` is how the refusal names it ("drag",
    // "print grid").
    static void Check(std::string_view name, const Spec& spec, const Args& words,
                      const ScriptHost& host);
    // Runs a module's command from another module's (solve runs drag), checked as a line is.
    static void Run(std::string_view name, const Args& words, ScriptHost& host);

    // Script text for an error message: cut to its first kMaxQuoteBytes bytes (at a character
    // boundary, marked with "..."); Quote also puts it in double quotes.
    static constexpr size_t kMaxQuoteBytes = 200;
    static std::string Excerpt(std::string_view text);
    static std::string Quote(std::string_view text) { return '"' + Excerpt(text) + '"'; }

    static const Entry* FindCommand(std::string_view name);
    static const Entry* FindPrint(std::string_view kind);
    static std::vector<std::string> CommandNames();
    static std::vector<std::string> PrintKinds();
};

} // namespace Platform
