// The sound manager: one music track that is never restarted by asking for it again, effects
// that go silent when muted (but not the ones already scheduled), mute switches that survive a
// restart, the music volume factor and the clip folders.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EngineFixture.h"
#include "app/LXSoundManager.h"
#include "platform/Inspector.h"
#include "platform/Log.h"

using App::LXSoundManager;
using App::SoundManager;
using namespace Platform;

namespace {
// Hears what the sources would play, as "<clip>" for music (looped) and "+<clip>" for effects.
class RecordingAudio : public Core::AudioDevice {
public:
    // Points at the fixture's list and does not own it. The list outlives the device, so plays
    // from before and after a restart land in the same place.
    std::vector<std::string>* heard;
    explicit RecordingAudio(std::vector<std::string>* out) : heard(out) {}
    // Looping is the only thing that tells music from an effect here, so the prefix shows which
    // way the manager started the clip.
    void Play(const AudioSource&, const AudioClip& clip, bool looped) override {
        heard->push_back((looped ? "" : "+") + clip.name);
    }
    void PlayOneShot(const AudioSource&, const AudioClip& clip, float) override {
        heard->push_back("+" + clip.name);
    }
    void Stop(const AudioSource&) override {}
    // Nothing ever counts as playing. The manager therefore has to hold back a repeated track from
    // its own record, not from the device's answer.
    bool IsPlaying(const AudioSource&) override { return false; }
    void Sync(const AudioSource&) override {}
    void Forget(const AudioSource&) override {}
};

class SoundManagerTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        // Added before the sound starts, so messages from its initialisation are caught too.
        logId = Log::AddHandler(
            [this](LogType, const std::string& text, const std::string&) { log.push_back(text); });
        StartSound();
    }
    void TearDown() override {
        // The handler captures this fixture, so it must be gone before the fixture is. Removing it
        // first also keeps tear-down messages out of the log.
        Log::RemoveHandler(logId);
        EngineFixture::TearDown();
    }
    // As the app's start-up does, on the engine running now.
    void StartSound() {
        SoundManager::Reflect();
        // The device goes in before Init, so whatever the manager plays from then on reaches the
        // recorder.
        engine->SetAudioDevice(std::make_unique<RecordingAudio>(&heard));
        SoundManager::Init();
        LXSoundManager::AssignClipID();
        Frames(1); // the button click reads the real-time clock, which starts at 0
    }
    // Stands for closing and reopening the app: a new engine and a new device, while the fixture's
    // lists keep what they hold.
    void Restart() {
        Core::EngineCore::Destroy();
        StartEngine();
        StartSound();
    }
    // Hands over the list and leaves it empty, so each check sees only what was played since the
    // previous call.
    std::vector<std::string> Heard() { return std::exchange(heard, {}); }
    // Reads a static by its registered name, as JSON, so unset values can be compared with null.
    // The lookup is dereferenced directly, so the name must be registered.
    static nlohmann::ordered_json Static(const std::string& name) {
        return (*Inspector::FindStatic(name))();
    }

    std::vector<std::string> heard, log;
    int logId = 0;
};
} // namespace

TEST_F(SoundManagerTest, MusicAlreadySetIsNotRestartedUntilStopped) {
    SoundManager::PlayBGM(LXSoundManager::BGM_title);
    SoundManager::PlayBGM(LXSoundManager::BGM_title);
    EXPECT_EQ(Heard(), (std::vector<std::string>{"Casual Title PIANO LOOP"}));

    SoundManager::PlayBGM(LXSoundManager::BGM_play);
    EXPECT_EQ(Static("SoundManager.prvPlayID"), "Casual Menu PIANO LOOP");
    // Stopping clears the remembered track. That is why the same clip starts a second time below
    // and is heard twice, once from before the stop and once after.
    SoundManager::StopBGM();
    EXPECT_TRUE(Static("SoundManager.prvPlayID").is_null());
    SoundManager::PlayBGM(LXSoundManager::BGM_play);
    EXPECT_EQ(Heard(),
              (std::vector<std::string>{"Casual Menu PIANO LOOP", "Casual Menu PIANO LOOP"}));
}

TEST_F(SoundManagerTest, MutedEffectsAreSilentButAnEffectScheduledBeforeStillPlays) {
    // Due at 1.0 s and requested before the mute. Muting is judged when an effect is requested,
    // not when its delay runs out.
    SoundManager::PlayFX(LXSoundManager::SFX_hint, 1.0f);
    SoundManager::SetIsMuteSFX(true);
    SoundManager::PlayFX(LXSoundManager::SFX_fly, 0);
    SoundManager::PlayFX_BTN();
    SoundManager::PlayFX(LXSoundManager::SFX_fly, 0.2f);
    // At 0.9 s the muted effect with the 0.2 s delay would already have sounded, while the first
    // is still waiting. The next 0.2 s reach 1.1 s and let it through.
    Seconds(0.9);
    EXPECT_TRUE(Heard().empty());
    Seconds(0.2);
    EXPECT_EQ(Heard(), (std::vector<std::string>{"+bubble_5"}));
}

TEST_F(SoundManagerTest, ButtonClicksOncePerClockReading) {
    // Both clicks fall on one clock reading and count once. The frame after them moves the clock
    // on, so the third call is heard: two sounds from three calls.
    SoundManager::PlayFX_BTN();
    SoundManager::PlayFX_BTN();
    Frames(1);
    SoundManager::PlayFX_BTN();
    EXPECT_EQ(Heard(), (std::vector<std::string>{"+DM-CGS-31", "+DM-CGS-31"}));
}

TEST_F(SoundManagerTest, MuteSwitchesSurviveARestart) {
    SoundManager::PlayBGM(LXSoundManager::BGM_title);
    SoundManager::SetIsMuteBGM(true);
    SoundManager::SetIsMuteSFX(true);
    Restart();
    EXPECT_EQ(Static("SoundManager.IsMuteBGM"), true);
    EXPECT_EQ(Static("SoundManager.IsMuteSFX"), true);
    // Drops anything heard so far, so the checks below start from an empty list.
    Heard();

    SoundManager::PlayBGM(LXSoundManager::BGM_title);
    SoundManager::PlayFX(LXSoundManager::SFX_hint, 0);
    EXPECT_TRUE(Heard().empty());
    // Unmuting resumes the music that was set while muted.
    SoundManager::SetIsMuteBGM(false);
    EXPECT_EQ(Heard(), (std::vector<std::string>{"Casual Title PIANO LOOP"}));
}

TEST_F(SoundManagerTest, MusicVolumeCarriesTheMasterFactor) {
    EXPECT_EQ(Static("SoundManager.bgmVolume"), 1.0); // full volume until the first setting
    // Music is scaled by 0.8: a setting of 0.5 is stored as 0.4. Effects have no such factor, so
    // 0.5 stays 0.5 below.
    for (auto [factor, volume] : {std::pair{1.0f, 0.8f}, {0.5f, 0.4f}, {0.0f, 0.0f}}) {
        SoundManager::SetBgmVolume(factor);
        EXPECT_FLOAT_EQ(Static("SoundManager.bgmVolume").get<float>(), volume) << factor;
    }
    SoundManager::SetSfxVolume(0.5f);
    EXPECT_FLOAT_EQ(Static("SoundManager.sfxVolume").get<float>(), 0.5f);
}

TEST_F(SoundManagerTest, AnEffectIsNotFoundAsMusicUntilCachedAsAnEffect) {
    const std::string click = SoundManager::SFX_button; // preloaded as an effect
    const std::string fly = LXSoundManager::SFX_fly;    // not loaded yet
    // Asked for as music, the clip is looked up in the bgm folder, where it does not exist, and
    // the path tried is logged.
    EXPECT_FALSE(SoundManager::CheckClip(fly, true));
    EXPECT_EQ(log, (std::vector<std::string>{"No Sound : sound/bgm/DM-CGS-46"}));
    // A clip already cached is found whichever kind is asked for, because the cache is consulted
    // before the folder.
    EXPECT_TRUE(SoundManager::CheckClip(click, true));
    EXPECT_FALSE(SoundManager::CheckClip("", false));
    EXPECT_FALSE(SoundManager::CheckClip("no such clip", false));
    EXPECT_EQ(log.back(), "No Sound : sound/sfx/no such clip");
}

using SoundManagerBeforeInit = EngineFixture;

// Uses the plain engine fixture, so StartSound has not run for this engine. The calls must return
// without a crash, and the mute setting must still be readable.
TEST_F(SoundManagerBeforeInit, CallsDoNothingAndMuteIsStillStored) {
    SoundManager::PlayBGM(LXSoundManager::BGM_title);
    SoundManager::PlayFX(LXSoundManager::SFX_hint, 0.5f);
    SoundManager::StopFX();
    SoundManager::SetBgmVolume(1);
    SoundManager::SetIsMuteBGM(true);
    EXPECT_TRUE(SoundManager::IsMuteBGM());
    EXPECT_FALSE(SoundManager::CheckClip(LXSoundManager::SFX_hint, false));
}
