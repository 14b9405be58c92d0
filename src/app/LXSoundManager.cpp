/*
 * Names the interface clips before the loop, because the list copies those strings at the moment
 * it is built.
 */
#include "app/LXSoundManager.h"

namespace App {

void LXSoundManager::AssignClipID() {
    SFX_button = "DM-CGS-31";
    SFX_popup_open = "guiro_1";
    SFX_popup_close = "drum_2";
    for (const std::string& id : {SFX_button, SFX_popup_open, SFX_popup_close,
                                  std::string(SFX_fail), std::string(SFX_success)})
        CheckClip(id, false);
}

} // namespace App
