#pragma once
// The screen shown after start-up until the game's main screen exists: buttons that open the
// basic popups in the ways the game combines them, switch music and effects, and try the
// other music pieces.

#include <cstddef>

#include "platform/Component.h"

namespace Platform {
class Image;
class Text;
} // namespace Platform

namespace App {
class FastButton;
}

class SampleScreen : public Platform::Behaviour {
public:
    Platform::Text* m_MusicLabel = nullptr;
    Platform::Image* m_MusicIcon = nullptr;
    Platform::Text* m_EffectsLabel = nullptr;
    Platform::Image* m_EffectsIcon = nullptr;
    Platform::Text* m_TrackLabel = nullptr; // the music piece set last
    App::FastButton* m_FastButton = nullptr;
    Platform::Text* m_FastCount = nullptr; // presses of the fast button

    void Awake() override;
    void OnEnable() override;

    void OnShowAlert();
    void OnShowConfirm();     // its right button closes it and opens an alert
    void OnShowConfirmStay(); // its right button opens an alert over it, once
    void OnShowAlertTwice();
    void OnShowABA();
    void OnShowQuit();
    void OnToggleMusic();
    void OnToggleEffects();
    void OnNextMusic();
    void OnDelayedEffect(); // an effect one second from now
    void OnFastButton();

    static void Reflect();

private:
    void Refresh();
    size_t _track = 0;
    int _fastPresses = 0;
};
