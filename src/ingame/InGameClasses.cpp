#include "ingame/InGameClasses.h"

#include "ingame/PlayData.h"
#include "ingame/UIController.h"
#include "ingame/WordBalloon.h"
#include "ingame/WordContainer.h"

void RegisterInGameClasses() {
    PlayData::Reflect();
    InGame::UIController::Reflect();
    WordBalloon::Reflect();
    InGame::WordContainer::Reflect();
}
