/*
 * Takes the place of a sound device: it notes the clips asked for and which sources loop, and
 * plays nothing. Source addresses serve only as keys.
 */
#include "platform/headless/AudioRecorder.h"

namespace Platform::Headless {

void AudioRecorder::Play(const AudioSource& source, const AudioClip& clip, bool looped) {
    if (!source.isActiveAndEnabled()) return;
    played_.push_back({clip.name, looped ? "bgm" : "sfx"});
    // A clip that does not loop ends the source's loop and is not tracked, so IsPlaying reports
    // loops only.
    if (looped)
        looping_.insert(&source);
    else
        looping_.erase(&source);
}

void AudioRecorder::PlayOneShot(const AudioSource& source, const AudioClip& clip, float) {
    if (source.isActiveAndEnabled()) played_.push_back({clip.name, "sfx"});
}

void AudioRecorder::Stop(const AudioSource& source) {
    looping_.erase(&source);
}

bool AudioRecorder::IsPlaying(const AudioSource& source) {
    return looping_.count(&source) > 0;
}

void AudioRecorder::Sync(const AudioSource&) {}

void AudioRecorder::Forget(const AudioSource& source) {
    // Otherwise a new source at the same address would seem to be playing.
    looping_.erase(&source);
}

std::vector<PlayedClip> AudioRecorder::TakePlayed() {
    return std::exchange(played_, {});
}

} // namespace Platform::Headless
