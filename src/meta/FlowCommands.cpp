/*
 * Adds a script command that plays the running stage by calling the registered drag command once
 * per hidden word. It works on a copy of the board, so the loop does not depend on the stage
 * surviving its own drags.
 */
#include "meta/FlowCommands.h"

#include <charconv>
#include <limits>
#include <string>

#include "platform/ScriptCommands.h"
#include "puzzle/GameManager.h"

namespace MetaGame {
namespace {

using Platform::ScriptError;

int CountArgument(const Platform::ScriptCommands::Args& args) {
    // Without a count the limit is larger than any board needs, which means all words.
    if (args.empty()) return std::numeric_limits<int>::max();
    int value = 0;
    const std::string& text = args[0];
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole argument must be a number, so "3x" is refused like 0.
    if (ec != std::errc() || end != text.data() + text.size() || value < 1)
        throw ScriptError("solve takes a count of words of at least 1, not " + text);
    return value;
}

void Solve(const Platform::ScriptCommands::Args& args, Platform::ScriptHost& host) {
    int count = CountArgument(args);
    // Looked up when the command runs, so drag may be registered after solve.
    const auto* drag = Platform::ScriptCommands::FindCommand("drag");
    auto* manager = Vellum::WordSearch::GameManager::Instance();
    if (!drag || !manager || !manager->ActiveBoard)
        throw ScriptError("solve needs a stage on screen: play one first");
    // The drags run frames, in which the stage may end: the placements are copied first.
    auto board = *manager->ActiveBoard;
    for (const auto& placement : board.wordPlacements) {
        if (count == 0) break;
        // Words already found do not use up the count: with the first word found, "solve 2" drags
        // the second and third.
        if (board.foundWords.contains(placement.word)) continue;
        auto from = placement.startingPosition;
        auto to = placement.EndPosition();
        drag->command({std::to_string(from.row), std::to_string(from.col), std::to_string(to.row),
                       std::to_string(to.col)},
                      host);
        --count;
    }
}

} // namespace

void RegisterFlowCommands() {
    Platform::ScriptCommands::AddCommand("solve", "solve [COUNT]", 0, 1, Solve);
}

} // namespace MetaGame
