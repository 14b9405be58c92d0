#pragma once
// The headless audio device: plays nothing and records every clip that would be heard, as
// "bgm" (a looped Play) or "sfx" (one-shots and unlooped plays), for `print sounds`.

#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/Services.h"

namespace Platform::Headless {

struct PlayedClip {
    std::string clip;
    std::string kind; // "bgm" or "sfx"
};

class AudioRecorder : public Core::AudioDevice {
public:
    void Play(const AudioSource& source, const AudioClip& clip, bool looped) override;
    void PlayOneShot(const AudioSource& source, const AudioClip& clip, float volume) override;
    void Stop(const AudioSource& source) override;
    bool IsPlaying(const AudioSource& source) override;
    void Sync(const AudioSource& source) override;
    void Forget(const AudioSource& source) override;

    // What was played since the last call.
    std::vector<PlayedClip> TakePlayed();

private:
    std::vector<PlayedClip> played_;
    // Sources with a loop running: with no real mixer, an unlooped clip counts as over at once.
    std::set<const AudioSource*> looping_;
};

} // namespace Platform::Headless
