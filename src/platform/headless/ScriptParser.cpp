#include "platform/headless/ScriptParser.h"

namespace Platform::Headless {

namespace {
bool IsSpace(char c) {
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

std::optional<ScriptCommand> ScriptParser::Next(std::string& error) {
    std::string text;
    while (std::getline(in_, text)) {
        ++line_;
        ScriptCommand command{line_, Split(text, error)};
        if (!command.words.empty() || !error.empty()) return command;
    }
    error.clear();
    return std::nullopt;
}

} // namespace Platform::Headless
