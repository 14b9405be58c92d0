/*
 * Plays the shared click on pointer down, then passes the event to the base button so that its
 * normal handling still runs.
 */
#include "app/PressedSoundButton.h"

#include "app/SoundManager.h"
#include "platform/ClassRegistry.h"

namespace App {

void PressedSoundButton::OnPointerDown(const Platform::PointerEvent& e) {
    SoundManager::PlayFX_BTN();
    Button::OnPointerDown(e);
}

void PressedSoundButton::Reflect() {
    Platform::ClassBuilder<PressedSoundButton>("PressedSoundButton", "App.PressedSoundButton")
        .Base<Platform::Button>();
}

} // namespace App
