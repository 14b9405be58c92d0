/*
 * One call registers the popup and its row component, then the script commands that look them up.
 */
#include "meta/InboxClasses.h"

#include "meta/InboxCommands.h"
#include "meta/MessageCell.h"
#include "meta/PopupMessageBox.h"

void RegisterInboxClasses() {
    MetaGame::PopupMessageBox::Reflect();
    MetaGame::MessageCell::Reflect();
    MetaGame::InboxCommands::Register();
}
