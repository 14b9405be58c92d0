/*
 * Keeps two name-sorted tables, one of script commands and one of print kinds, and looks entries
 * up by name. Both tables live in one function-local static; the lookups return a pointer into it,
 * or null for an unknown name. An entry is given just one of its two callables: run for a command,
 * print for a print kind.
 */
#include "platform/ScriptCommands.h"

#include <map>

namespace Platform {

namespace {
// Like the class registry, this describes the program's code rather than a run: filled once
// at start-up and the same for every engine.
struct Registry {
    // The transparent comparator lets find take a string_view without building a std::string.
    std::map<std::string, ScriptCommands::Entry, std::less<>> commands, prints;
};
// Built on first use, so a registration made during static initialisation finds the tables ready.
Registry& registry() {
    static Registry r;
    return r;
}

std::vector<std::string> Names(const std::map<std::string, ScriptCommands::Entry, std::less<>>& t) {
    std::vector<std::string> names;
    for (auto& [name, entry] : t)
        names.push_back(name);
    return names;
}

const ScriptCommands::Entry*
Find(const std::map<std::string, ScriptCommands::Entry, std::less<>>& t, std::string_view name) {
    auto it = t.find(name);
    return it == t.end() ? nullptr : &it->second;
}
} // namespace

void ScriptCommands::AddCommand(std::string name, std::string usage, size_t minArgs, size_t maxArgs,
                                Command run) {
    // Adding a name again replaces its entry in place, so pointers already handed out see the new
    // content.
    registry().commands[std::move(name)] = {std::move(usage), minArgs, maxArgs, std::move(run), {}};
}

void ScriptCommands::AddPrint(std::string kind, std::string usage, size_t minArgs, size_t maxArgs,
                              Print print) {
    registry().prints[std::move(kind)] = {std::move(usage), minArgs, maxArgs, {}, std::move(print)};
}

const ScriptCommands::Entry* ScriptCommands::FindCommand(std::string_view name) {
    return Find(registry().commands, name);
}

const ScriptCommands::Entry* ScriptCommands::FindPrint(std::string_view kind) {
    return Find(registry().prints, kind);
}

std::vector<std::string> ScriptCommands::CommandNames() {
    return Names(registry().commands);
}

std::vector<std::string> ScriptCommands::PrintKinds() {
    return Names(registry().prints);
}

} // namespace Platform
