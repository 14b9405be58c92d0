/*
 * Registers the stage select popup, its rows, the unlock dialog and the scenario commands through
 * a single call.
 */
#include "meta/StageSelectClasses.h"

#include "meta/PopupStageSelect.h"
#include "meta/PopupUnlockStage.h"
#include "meta/StageSelectCell.h"
#include "meta/StageSelectCommands.h"

void RegisterStageSelectClasses() {
    MetaGame::PopupStageSelect::Reflect();
    MetaGame::StageSelectCell::Reflect();
    MetaGame::PopupUnlockStage::Reflect();
    MetaGame::StageSelectCommands::Register();
}
