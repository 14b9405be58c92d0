#include "meta/MetaClasses.h"

#include "meta/PopupStageSelect.h"
#include "meta/PopupUnlockStage.h"
#include "meta/StageSelectCell.h"
#include "meta/StageSelectCommands.h"

void RegisterMetaClasses() {
    MetaGame::PopupStageSelect::Reflect();
    MetaGame::StageSelectCell::Reflect();
    MetaGame::PopupUnlockStage::Reflect();
    MetaGame::StageSelectCommands::Register();
}
