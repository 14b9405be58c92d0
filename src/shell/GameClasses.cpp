/*
 * Runs the Reflect functions and the subsystems' Register functions in one fixed sequence, each
 * handing on the descriptions of its own classes or commands. Findlet::Reflect shows the pattern:
 * a ClassBuilder takes the class name, its base and its fields, and the Inspector takes a getter
 * for a static value. Nothing is returned and no condition skips a step, so a component missing
 * from the list is not described here.
 */
#include "shell/GameClasses.h"

#include "app/AdManager.h"
#include "app/AppCommon.h"
#include "app/FastButton.h"
#include "app/Loading.h"
#include "app/LocaleFont.h"
#include "app/LocaleFontAssets.h"
#include "app/LocaleImage.h"
#include "app/Popup.h"
#include "app/PopupAlert.h"
#include "app/PopupConfirm.h"
#include "app/PopupLanguage.h"
#include "app/PopupManager.h"
#include "app/PopupOption.h"
#include "app/PressedSoundButton.h"
#include "app/SafeAreaFrame.h"
#include "app/SoundManager.h"
#include "app/SpriteAnimator.h"
#include "app/SpriteImport.h"
#include "data/DataClasses.h"
#include "ingame/InGameClasses.h"
#include "meta/FlowCommands.h"
#include "meta/InboxClasses.h"
#include "meta/MetaClasses.h"
#include "meta/StageSelectClasses.h"
#include "meta/UIController.h"
#include "player/PlayerClasses.h"
#include "puzzle/PuzzleClasses.h"
#include "shell/Findlet.h"

void RegisterGameClasses() {
    // Bases before the classes that derive from them.
    App::AppCommon::Reflect();
    // Its builder names AppCommon as base, so this call has to stay below AppCommon's.
    Findlet::Reflect();
    App::SoundManager::Reflect();
    App::AdManager::Reflect();
    App::PressedSoundButton::Reflect();
    App::FastButton::Reflect();
    App::SafeAreaFrame::Reflect();
    App::SpriteImport::Reflect();
    App::SpriteAnimator::Reflect();
    App::Loading::Reflect();
    MetaGame::Popup::Reflect();
    MetaGame::PopupAlert::Reflect();
    MetaGame::PopupConfirm::Reflect();
    MetaGame::PopupLanguage::Reflect();
    MetaGame::PopupOption::Reflect();
    App::LocaleFontAssets::Reflect();
    App::LocaleFont::Reflect();
    App::LocaleImage::Reflect();
    MetaGame::PopupManager::Reflect();
    RegisterMetaClasses();
    RegisterDataClasses();
    RegisterPlayerClasses();
    RegisterPuzzleClasses();
    RegisterInGameClasses();
    MetaGame::UIController::Reflect();
    MetaGame::RegisterFlowCommands();
    RegisterStageSelectClasses();
    RegisterInboxClasses();
}
