#pragma once
// Plays the game's music (one looping track) and its effects (overlapping one-shots), caches
// clips by name for the process, and keeps the music and effect mute switches in the prefs.

#include <functional>
#include <map>
#include <string>

#include "platform/Audio.h"
#include "platform/Component.h"

namespace App {

class SoundManager : public Platform::Behaviour {
public:
    static constexpr float BGM_MASTER = 0.8f;
    static std::string SFX_button;
    static std::string SFX_popup_open;
    static std::string SFX_popup_close;
    static SoundManager* singleton;

    // Creates the manager under the engine root, once; it outlives screen changes.
    static void Init();

    static void PlayBGM(const std::string& id); // never restarts the music already set
    static void PlayBGM();                      // clears the source's mute, restarts its clip
    static void StopBGM();
    static void PlayFX(const std::string& id, float delay = 0);
    static void PlayFX_BTN(); // one click per real-time clock reading
    static void StopFX();
    static bool CheckClip(const std::string& id, bool bgm);

    static void SetBgmVolume(float volume); // volume x BGM_MASTER
    static void SetSfxVolume(float volume);
    static void SetBgmPitch(float pitch);
    static void SetMute(); // the music source's own mute flag

    static bool IsMuteBGM();
    static void SetIsMuteBGM(bool mute);
    static bool IsMuteSFX();
    static void SetIsMuteSFX(bool mute);
    // Told after either switch changes, wherever it was changed from (the settings, the main
    // screen's speaker), so that every control showing a switch follows at once.
    static void SetMuteObserver(std::function<void()> observer);

    void OnDestroy() override;
    static void Reflect();

private:
    Platform::Routine Co_PlayFX(Platform::AudioClipPtr clip, float delay);
    Platform::AudioClipPtr CachedClip(const std::string& id) const;

    static float _prvBtnTm;
    Platform::AudioSource* _bgm = nullptr;
    Platform::AudioSource* _fx = nullptr;
    // Effects scheduled with a delay fire on their own voice: the engine's sources are silent
    // while disabled, and an effect requested before the player muted effects still plays.
    Platform::AudioSource* _fxDelayed = nullptr;
    std::map<std::string, Platform::AudioClipPtr, std::less<>> _audioSet;
    std::string prvPlayID; // empty: no music set
};

} // namespace App
