#pragma once
// Scenario commands of the play flow: `solve [COUNT]` finds the running stage's words (all, or
// the first COUNT still hidden) by dragging across them as a player would.

namespace MetaGame {

void RegisterFlowCommands();

} // namespace MetaGame
