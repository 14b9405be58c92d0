/*
 * Registers the meta screens' classes one after another, then adds the scenario commands. Popups
 * are found by class at run time, so a new dialog needs a Reflect call here.
 */
#include "meta/MetaClasses.h"

#include "meta/MetaScriptCommands.h"
#include "meta/PopupBuyItem.h"
#include "meta/PopupCashShop.h"
#include "meta/PopupNoCoin.h"
#include "meta/PopupRewardAlert.h"
#include "meta/PopupStageClear.h"
#include "meta/PopupTutorial.h"
#include "meta/TopHud.h"

void RegisterMetaClasses() {
    MetaGame::TopHud::Reflect();
    MetaGame::PopupStageClear::Reflect();
    MetaGame::PopupNoCoin::Reflect();
    MetaGame::PopupBuyItem::Reflect();
    MetaGame::PopupTutorial::Reflect();
    MetaGame::PopupCashShop::Reflect();
    MetaGame::PopupRewardAlert::Reflect();
    MetaGame::MetaScriptCommands::Register();
}
