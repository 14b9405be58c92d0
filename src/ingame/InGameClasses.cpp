#include "ingame/InGameClasses.h"

#include "ingame/LevelViewer.h"
#include "ingame/PlayData.h"
#include "ingame/UIController.h"
#include "ingame/WordBalloon.h"
#include "ingame/WordContainer.h"

void RegisterInGameClasses() {
    PlayData::Reflect();
    InGame::UIController::Reflect();
    WordBalloon::Reflect();
    InGame::WordContainer::Reflect();
    InGame::LevelViewer::RegisterCommand();
}
