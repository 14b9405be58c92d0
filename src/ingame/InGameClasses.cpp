/*
 * Runs the registration of each in-game class in turn, so the caller needs one call and none of
 * their headers.
 */
#include "ingame/InGameClasses.h"

#include "ingame/LevelViewer.h"
#include "ingame/PlayData.h"
#include "ingame/UIController.h"
#include "ingame/WordBalloon.h"
#include "ingame/WordContainer.h"

void RegisterInGameClasses() {
    InGame::PlayData::Reflect();
    InGame::UIController::Reflect();
    InGame::WordBalloon::Reflect();
    InGame::WordContainer::Reflect();
    InGame::LevelViewer::RegisterCommand();
}
