#pragma once
// Scenario commands that put the play loop's dialogs on screen as the stage-end and shop flows
// open them, so that a script can reproduce any of their layouts headless.

namespace MetaGame {

class MetaScriptCommands {
public:
    static void Register();
};

} // namespace MetaGame
