#pragma once
// Reads scenario scripts: one command a line, `#` starting a comment, words separated by spaces
// and texts with spaces in double quotes. Blank and comment lines are skipped.

#include <istream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Platform::Headless {

struct ScriptCommand {
    int line = 0; // 1-based line number in the script
    std::vector<std::string> words;
};

class ScriptParser {
public:
    // A script line is a command and a few words; anything longer is not a script.
    static constexpr size_t kMaxLineBytes = 64 * 1024;
    explicit ScriptParser(std::istream& in) : in_(in) {}

    // The next command; nullopt at the end of the script. A line that cannot be split (an
    // unclosed quote, or longer than kMaxLineBytes) comes back with no words and the problem
    // in error; reading stops after an over-long line.
    std::optional<ScriptCommand> Next(std::string& error);

    // Splits one line. `#` opens a comment at the start of a word only, so "a#b" stays a word;
    // inside quotes, \" and \\ stand for a quote and a backslash.
    static std::vector<std::string> Split(std::string_view line, std::string& error);

private:
    // One line without its end into text; false at the end of input, or with error set when
    // the line is too long.
    bool ReadLine(std::string& text, std::string& error);

    std::istream& in_;
    int line_ = 0;
    bool stopped_ = false;
};

} // namespace Platform::Headless
