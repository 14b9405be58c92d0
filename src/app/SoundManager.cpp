/*
 * Plays sound through static functions that forward to one manager node with three sources: music,
 * immediate effects and delayed effects. Playback requests pass through CheckClip, which loads a
 * clip on first use and keeps it in _audioSet. Before Init, or once the manager is destroyed,
 * playback and volume calls do nothing, while the mute switches can still be read and saved. Those
 * switches live in the prefs and are mirrored by the enabled state of the music and
 * immediate-effect sources.
 */
#include "app/SoundManager.h"

#include "platform/ClassRegistry.h"
#include "platform/Engine.h"
#include "platform/Inspector.h"
#include "platform/Log.h"
#include "platform/Node.h"
#include "platform/PlayerPrefs.h"
#include "platform/Time.h"

namespace App {

using Platform::AudioSource;

std::string SoundManager::SFX_button;
std::string SoundManager::SFX_popup_open;
std::string SoundManager::SFX_popup_close;
SoundManager* SoundManager::singleton = nullptr;
float SoundManager::_prvBtnTm = 0;

namespace {
// Kept outside the manager, so it survives the manager's destruction and is dropped only by the
// reset below or by a new SetMuteObserver call.
std::function<void()> muteObserver;
// The button sound's time is reset when the next manager starts.
[[maybe_unused]] const bool kResetRegistered = Platform::Engine::RegisterReset([] {
    SoundManager::singleton = nullptr;
    muteObserver = nullptr;
});
} // namespace

namespace {
constexpr const char* kMuteBgmKey = "IsMuteBGM";
constexpr const char* kMuteSfxKey = "IsMuteSFX";

AudioSource* AddSource(Platform::Node* parent, const std::string& name) {
    return parent->CreateChild(name)->AddComponent<AudioSource>();
}
} // namespace

// Without an engine root nothing is created and singleton stays null, so a later call can still
// succeed.
void SoundManager::Init() {
    if (singleton) return;
    Platform::Node* root = Platform::Engine::Root();
    if (!root) return;
    Platform::Node* node = root->CreateChild("SoundManager");
    node->AddComponent<Platform::AudioListener>();
    auto* manager = node->AddComponent<SoundManager>();
    manager->_bgm = AddSource(node, "BGM");
    manager->_fx = AddSource(node, "SFX");
    manager->_fxDelayed = AddSource(node, "SFX_Delayed");
    singleton = manager;
    _prvBtnTm = 0;
    // Applies the saved switches at once, so muted music or effects stay muted from the start. The
    // delayed source needs no such step: PlayFX checks _fx before it schedules anything.
    manager->_bgm->SetEnabled(!IsMuteBGM());
    manager->_fx->SetEnabled(!IsMuteSFX());
}

void SoundManager::OnDestroy() {
    // The check keeps an outgoing manager from clearing the pointer to another one.
    if (singleton == this) singleton = nullptr;
}

Platform::AudioClipPtr SoundManager::CachedClip(const std::string& id) const {
    auto it = _audioSet.find(id);
    return it == _audioSet.end() ? nullptr : it->second;
}

// Makes sure the clip is cached and tells whether it can be played. The cache is keyed by id
// alone, without the folder, so an id has to be unique across music and effects: once loaded as
// one, it is returned for the other too.
bool SoundManager::CheckClip(const std::string& id, bool bgm) {
    if (!singleton || id.empty()) return false;
    if (singleton->_audioSet.count(id)) return true;
    std::string path = std::string("sound/") + (bgm ? "bgm/" : "sfx/") + id;
    auto clip = Platform::Audio::LoadClip(path);
    // A failed load is not remembered, so each further request tries again and logs again.
    if (!clip) {
        Platform::Log::Warning("No Sound : " + path);
        return false;
    }
    singleton->_audioSet[id] = std::move(clip);
    return true;
}

void SoundManager::PlayBGM(const std::string& id) {
    // The order matters: prvPlayID changes only after the clip is known to exist, so a missing
    // track leaves the current music playing and still recorded.
    if (!singleton || id == singleton->prvPlayID || !CheckClip(id, true)) return;
    singleton->prvPlayID = id;
    AudioSource* bgm = singleton->_bgm;
    bgm->clip = singleton->CachedClip(id);
    bgm->loop = true;
    bgm->Play();
}

void SoundManager::PlayBGM() {
    if (!singleton) return;
    AudioSource* bgm = singleton->_bgm;
    bgm->mute = false;
    bgm->SyncToDevice();
    bgm->Play();
}

void SoundManager::StopBGM() {
    if (!singleton) return;
    // Forgetting the id lets PlayBGM start the same track again; otherwise it would count as
    // already set.
    singleton->prvPlayID.clear();
    singleton->_bgm->Stop();
    singleton->_bgm->clip = nullptr;
}

void SoundManager::PlayFX(const std::string& id, float delay) {
    // The mute switch is tested when the effect is requested, not when a delayed one sounds.
    if (!singleton || !singleton->_fx->enabled() || !CheckClip(id, false)) return;
    auto clip = singleton->CachedClip(id);
    if (delay <= 0)
        singleton->_fx->PlayOneShot(clip);
    else
        singleton->StartRoutine(singleton->Co_PlayFX(std::move(clip), delay));
}

// The clip is taken by value, so the suspended routine holds its own reference while it waits.
Platform::Routine SoundManager::Co_PlayFX(Platform::AudioClipPtr clip, float delay) {
    co_await Platform::WaitSeconds{delay};
    _fxDelayed->PlayOneShot(clip);
}

void SoundManager::PlayFX_BTN() {
    float now = Platform::Time::realtimeSinceStartup();
    // Several requests at the same clock reading, as when a button and its handler both ask for a
    // click, sound once: calls at 12.5, 12.5 and 12.6 give two clicks.
    if (now != _prvBtnTm) PlayFX(SFX_button, 0);
    _prvBtnTm = now;
}

void SoundManager::StopFX() {
    if (!singleton || !singleton->_fx->enabled()) return;
    singleton->_fx->Stop();
    singleton->_fxDelayed->Stop();
}

void SoundManager::SetBgmVolume(float volume) {
    if (!singleton) return;
    // A requested 0.5 becomes 0.4 on the source, and the inspector's bgmVolume shows this scaled
    // value.
    singleton->_bgm->volume = volume * BGM_MASTER;
    singleton->_bgm->SyncToDevice();
}

void SoundManager::SetSfxVolume(float volume) {
    if (!singleton) return;
    for (AudioSource* source : {singleton->_fx, singleton->_fxDelayed}) {
        source->volume = volume;
        source->SyncToDevice();
    }
}

void SoundManager::SetBgmPitch(float pitch) {
    if (!singleton) return;
    singleton->_bgm->pitch = pitch;
    singleton->_bgm->SyncToDevice();
}

// Independent of the saved switch: nothing is written to the prefs, IsMuteBGM does not change, and
// PlayBGM() without an id lifts it again.
void SoundManager::SetMute() {
    if (!singleton) return;
    singleton->_bgm->mute = true;
    singleton->_bgm->SyncToDevice();
}

bool SoundManager::IsMuteBGM() {
    // Any stored value other than 1 counts as not muted.
    return Platform::PlayerPrefs::GetInt(kMuteBgmKey) == 1;
}
bool SoundManager::IsMuteSFX() {
    return Platform::PlayerPrefs::GetInt(kMuteSfxKey) == 1;
}

// The switches are written to disk at once: a phone may end the app without warning.
void SoundManager::SetIsMuteBGM(bool mute) {
    Platform::PlayerPrefs::SetInt(kMuteBgmKey, mute ? 1 : 0);
    Platform::PlayerPrefs::Save();
    // Without a manager the choice is still saved, and Init applies it later.
    if (singleton) singleton->_bgm->SetEnabled(!mute);
    // Called last, so an observer that reads IsMuteBGM or the source sees the new state.
    if (muteObserver) muteObserver();
}

void SoundManager::SetIsMuteSFX(bool mute) {
    Platform::PlayerPrefs::SetInt(kMuteSfxKey, mute ? 1 : 0);
    Platform::PlayerPrefs::Save();
    if (singleton) singleton->_fx->SetEnabled(!mute);
    if (muteObserver) muteObserver();
}

void SoundManager::SetMuteObserver(std::function<void()> observer) {
    // There is one observer at a time: a new one replaces the old, and an empty function removes
    // it.
    muteObserver = std::move(observer);
}

void SoundManager::Reflect() {
    Platform::ClassBuilder<SoundManager>("SoundManager", "App.SoundManager")
        .Base<Platform::Behaviour>();
    using Json = Platform::Json;
    // Wraps a reader so that singleton is looked up at each query, not at registration; with no
    // manager the result is an empty Json.
    auto value = [](auto read) {
        return [read]() -> Json { return singleton ? Json(read(*singleton)) : Json(); };
    };
    auto add = [](const std::string& name, Platform::Inspector::Getter getter) {
        Platform::Inspector::RegisterStatic("SoundManager." + name, std::move(getter),
                                            "App.SoundManager." + name);
    };
    add("IsMuteBGM", [] { return Json(IsMuteBGM()); });
    add("IsMuteSFX", [] { return Json(IsMuteSFX()); });
    add("prvPlayID", [] {
        return singleton && !singleton->prvPlayID.empty() ? Json(singleton->prvPlayID) : Json();
    });
    add("bgmVolume", value([](SoundManager& m) { return m._bgm->volume; }));
    add("sfxVolume", value([](SoundManager& m) { return m._fx->volume; }));
    add("bgmPitch", value([](SoundManager& m) { return m._bgm->pitch; }));
}

} // namespace App
