#include "meta/FlowCommands.h"

#include <limits>
#include <string>

#include "platform/ScriptCommands.h"
#include "puzzle/GameManager.h"

namespace MetaGame {
namespace {

void Solve(const Platform::ScriptCommands::Args& args, Platform::ScriptHost& host) {
    int count = args.empty() ? std::numeric_limits<int>::max() : args.Int(0);
    // kStage holds, so there is a board. The drags run frames, in which the stage may end: the
    // placements are copied first.
    auto board = *Vellum::WordSearch::GameManager::Instance()->ActiveBoard;
    for (const auto& placement : board.wordPlacements) {
        if (count == 0) break;
        if (board.foundWords.contains(placement.word)) continue;
        auto from = placement.startingPosition;
        auto to = placement.EndPosition();
        Platform::ScriptCommands::Run("drag",
                                      {std::to_string(from.row), std::to_string(from.col),
                                       std::to_string(to.row), std::to_string(to.col)},
                                      host);
        --count;
    }
}

} // namespace

void RegisterFlowCommands() {
    using P = Platform::ScriptCommands::Param;
    Platform::ScriptCommands::AddCommand(
        "solve",
        {"solve [COUNT]", {P::Whole("COUNT", 1).Optional()}, {}, Platform::ScriptCommands::kStage},
        Solve);
}

} // namespace MetaGame
