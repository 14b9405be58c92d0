#pragma once
// This game's clip names on top of the generic sound manager, and the preloading of the clips
// that the interface needs from the first frame.

#include "app/SoundManager.h"

namespace App {

class LXSoundManager : public SoundManager {
public:
    static constexpr const char* BGM_title = "Casual Title PIANO LOOP";
    static constexpr const char* BGM_play = "Casual Menu PIANO LOOP";
    static constexpr const char* BGM_succes = "Banjo LOOP";
    static constexpr const char* SFX_fail = "DM-CGS-36";
    static constexpr const char* SFX_success = "TaskDone2";
    static constexpr const char* SFX_clear = "DM-CGS-45";
    static constexpr const char* SFX_use_coin = "bonus_coin_1";
    static constexpr const char* SFX_get_coin = "bonus_coin_1";
    static constexpr const char* SFX_fly = "DM-CGS-46";
    static constexpr const char* SFX_mission = "synthe_1";
    static constexpr const char* SFX_hint = "bubble_5";
    static constexpr const char* SFX_char_sad = "comical_13";
    static constexpr const char* SFX_char_happy = "comical_10";

    // Names the button and popup sounds and loads them, with the stage-end effects, as effects.
    static void AssignClipID();
};

} // namespace App
