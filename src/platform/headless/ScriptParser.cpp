/*
 * Turns a script stream into commands, one per call to Next. Next pulls raw lines through
 * ReadLine, counts each one, blank or not, and hands it to Split until one yields words or an
 * error. The shared error string tells a bad line from a blank one, since both come back without
 * words.
 */
#include "platform/headless/ScriptParser.h"

#include "platform/ScriptCommands.h"

namespace Platform::Headless {

namespace {
bool IsSpace(char c) {
    // Counting '\r' as space lets scripts with CRLF line ends parse the same.
    return c == ' ' || c == '\t' || c == '\r';
}
} // namespace

std::vector<std::string> ScriptParser::Split(std::string_view line, std::string& error) {
    error.clear();
    std::vector<std::string> words;
    size_t i = 0;
    while (i < line.size()) {
        if (IsSpace(line[i])) {
            ++i;
            continue;
        }
        if (line[i] == '#') break;
        std::string word;
        while (i < line.size() && !IsSpace(line[i])) {
            // Quotes may open inside a word and join it: a"b c"d gives `ab cd`, and "" alone gives
            // an empty word.
            if (line[i] != '"') {
                word += line[i++];
                continue;
            }
            size_t open = i++;
            bool closed = false;
            while (i < line.size()) {
                char c = line[i++];
                if (c == '"') {
                    closed = true;
                    break;
                }
                // Any other backslash stays as written, so "\n" is two characters.
                if (c == '\\' && i < line.size() && (line[i] == '"' || line[i] == '\\'))
                    c = line[i++];
                word += c;
            }
            if (!closed) {
                error = "the quote at column " + std::to_string(open + 1) + " is not closed";
                return {};
            }
        }
        words.push_back(std::move(word));
    }
    return words;
}

bool ScriptParser::ReadLine(std::string& text, std::string& error) {
    text.clear();
    auto* buffer = in_.rdbuf();
    if (!buffer) return false;
    using Traits = std::char_traits<char>;
    for (auto c = buffer->sbumpc(); c != Traits::eof(); c = buffer->sbumpc()) {
        if (c == '\n') return true;
        // Tested before appending, so a line of exactly kMaxLineBytes still passes and the next
        // byte fails it.
        if (text.size() == kMaxLineBytes) {
            error = "the line is longer than " + std::to_string(kMaxLineBytes) +
                    " bytes: " + ScriptCommands::Quote(text);
            return true;
        }
        text += Traits::to_char_type(c);
    }
    // A last line without '\n' still counts.
    return !text.empty();
}

std::optional<ScriptCommand> ScriptParser::Next(std::string& error) {
    error.clear();
    std::string text;
    while (!stopped_ && ReadLine(text, error)) {
        ++line_;
        if (!error.empty()) {
            stopped_ = true; // the rest of an endless line is not a script either
            return ScriptCommand{line_, {}};
        }
        ScriptCommand command{line_, Split(text, error)};
        if (!command.words.empty() || !error.empty()) return command;
    }
    return std::nullopt;
}

} // namespace Platform::Headless
