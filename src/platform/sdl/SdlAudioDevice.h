#pragma once
// The desktop audio device on SDL_mixer: a source's looping clip and its one-shots play on
// mixer channels at the source's volume (muted and disabled sources are silent). Without a
// sound card it logs one warning and stays silent. Pitch is not supported by the mixer.

#include <string>
#include <unordered_map>
#include <vector>

#include "platform/core/Services.h"

struct Mix_Chunk;

namespace Platform::Sdl {

class SdlAudioDevice : public Core::AudioDevice {
public:
    SdlAudioDevice();
    ~SdlAudioDevice() override;
    SdlAudioDevice(const SdlAudioDevice&) = delete;
    SdlAudioDevice& operator=(const SdlAudioDevice&) = delete;

    void Play(const AudioSource& source, const AudioClip& clip, bool looped) override;
    void PlayOneShot(const AudioSource& source, const AudioClip& clip, float volume) override;
    void Stop(const AudioSource& source) override;
    bool IsPlaying(const AudioSource& source) override;
    void Sync(const AudioSource& source) override;
    void Forget(const AudioSource& source) override;

private:
    struct Voice {
        int channel;
        Mix_Chunk* chunk;
        float volumeScale;
        bool main; // the source's own clip, as opposed to a one-shot
    };
    Mix_Chunk* Chunk(const AudioClip& clip);
    void Start(const AudioSource& source, Mix_Chunk* chunk, bool looped, float scale, bool main);
    bool Owns(const AudioSource& source, const Voice& voice) const;
    std::vector<Voice>& VoicesOf(const AudioSource& source); // still sounding ones only
    static int Volume(const AudioSource& source, float scale);

    bool open_ = false;
    std::unordered_map<std::string, Mix_Chunk*> chunks_; // by file; null: unreadable
    std::unordered_map<const AudioSource*, std::vector<Voice>> voices_;
    std::vector<const AudioSource*> channelOwner_;
};

} // namespace Platform::Sdl
