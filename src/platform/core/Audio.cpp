/*
 * Passes sound calls to the running engine's audio device, looked up on each call. Without an
 * engine or a device, sources stay silent and isPlaying gives false. The device is handed sources
 * by reference, so the destructor tells it to forget the one going away.
 */
#include "platform/Audio.h"

#include "platform/Resources.h"
#include "platform/core/EngineCore.h"

namespace Platform {

namespace {
Core::AudioDevice* AudioOut() {
    auto* engine = Core::EngineCore::Get();
    return engine ? engine->audioDevice() : nullptr;
}
} // namespace

AudioClipPtr Audio::LoadClip(const std::string& resourcePath) {
    auto file = Resources::FindFile(resourcePath);
    if (!file) return nullptr;
    // "music/theme" gets the name "theme"; a path without a slash is used whole.
    auto slash = resourcePath.find_last_of('/');
    auto clip = std::make_shared<AudioClip>();
    clip->name = slash == std::string::npos ? resourcePath : resourcePath.substr(slash + 1);
    clip->path = resourcePath;
    clip->file = *file;
    return clip;
}

AudioSource::~AudioSource() {
    if (auto* d = AudioOut()) d->Forget(*this);
}

void AudioSource::Play() {
    auto* d = AudioOut();
    if (!d || !clip || !isActiveAndEnabled()) return;
    d->Play(*this, *clip, loop);
}

void AudioSource::Stop() {
    if (auto* d = AudioOut()) d->Stop(*this);
}

void AudioSource::PlayOneShot(const AudioClipPtr& oneShot, float volumeScale) {
    auto* d = AudioOut();
    if (!d || !oneShot || !isActiveAndEnabled()) return;
    d->PlayOneShot(*this, *oneShot, volumeScale);
}

bool AudioSource::isPlaying() const {
    auto* d = AudioOut();
    return d && d->IsPlaying(*this);
}

void AudioSource::SyncToDevice() {
    if (auto* d = AudioOut()) d->Sync(*this);
}

void AudioSource::OnActivation(bool active) {
    // A disabled source is silent: what it plays stops, and re-enabling resumes its loop.
    auto* d = AudioOut();
    if (!d) return;
    if (!active)
        d->Stop(*this);
    else if (clip && loop)
        d->Play(*this, *clip, loop);
}

} // namespace Platform
