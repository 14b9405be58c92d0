/*
 * Plays clips on SDL_mixer channels and remembers which source each channel was last given to.
 * Play and PlayOneShot fetch the clip from a per-file cache and pass it to Start, which records a
 * voice for the source. Later calls reach those voices through VoicesOf, which first drops the
 * ones that ended or lost their channel. If the audio cannot be opened, open_ stays false and the
 * public calls have no effect.
 */
#include "platform/sdl/SdlAudioDevice.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_mixer.h>

#include <algorithm>
#include <cmath>

#include "platform/Log.h"

namespace Platform::Sdl {

namespace {
constexpr int kChannels = 16;
// Looping clips (music) get channels of their own, so a burst of effects never cuts them.
constexpr int kLoopChannels = 2;
} // namespace

SdlAudioDevice::SdlAudioDevice() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Log::Warning(std::string("No audio device, running silently: ") + SDL_GetError());
        return;
    }
    Mix_Init(MIX_INIT_OGG);
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        // The subsystem stays up until SDL_Quit: closing it now would wait for SDL's device
        // hot-plug thread to wake, about a tenth of a second before the first frame.
        Log::Warning(std::string("No audio device, running silently: ") + Mix_GetError());
        Mix_Quit();
        return;
    }
    Mix_AllocateChannels(kChannels);
    // Keeps channels 0 and 1 out of the mixer's own search for a free channel, which leaves 14 of
    // the 16 for effects.
    Mix_ReserveChannels(kLoopChannels);
    channelOwner_.assign(kChannels, nullptr);
    open_ = true;
}

SdlAudioDevice::~SdlAudioDevice() {
    if (!open_) return;
    // Playback stops before the chunks are freed, and the chunks go before the mixer closes.
    Mix_HaltChannel(-1);
    for (auto& [file, chunk] : chunks_)
        if (chunk) Mix_FreeChunk(chunk);
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

Mix_Chunk* SdlAudioDevice::Chunk(const AudioClip& clip) {
    // A failed load stays in the map as null, so an unreadable file is tried and warned about
    // once.
    auto [it, added] = chunks_.try_emplace(clip.file, nullptr);
    if (added) {
        it->second = Mix_LoadWAV(clip.file.c_str());
        if (!it->second) Log::Warning("Cannot read the sound " + clip.file + ": " + Mix_GetError());
    }
    return it->second;
}

int SdlAudioDevice::Volume(const AudioSource& source, float scale) {
    if (source.mute || !source.isActiveAndEnabled()) return 0;
    // The product is clamped before scaling: volume 0.5 at scale 0.5 gives 0.25 * 128 = 32.
    return int(std::lround(std::clamp(source.volume * scale, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}

// A channel is reused once its sound ends, so a voice counts only while the channel has the same
// source, is playing, and holds the same chunk.
bool SdlAudioDevice::Owns(const AudioSource& source, const Voice& voice) const {
    return channelOwner_[voice.channel] == &source && Mix_Playing(voice.channel) &&
           Mix_GetChunk(voice.channel) == voice.chunk;
}

std::vector<SdlAudioDevice::Voice>& SdlAudioDevice::VoicesOf(const AudioSource& source) {
    auto& voices = voices_[&source];
    std::erase_if(voices, [&](const Voice& v) { return !Owns(source, v); });
    return voices;
}

void SdlAudioDevice::Start(const AudioSource& source, Mix_Chunk* chunk, bool looped, float scale,
                           bool main) {
    int channel = -1;
    // A loop takes the first idle reserved channel. With both busy, channel stays -1 and the mixer
    // picks an unreserved one, as for effects.
    if (looped)
        for (int c = 0; c < kLoopChannels && channel < 0; ++c)
            if (!Mix_Playing(c)) channel = c;
    channel = Mix_PlayChannel(channel, chunk, looped ? -1 : 0);
    if (channel < 0 || channel >= kChannels) return; // every channel busy: the effect is dropped
    Mix_Volume(channel, Volume(source, scale));
    channelOwner_[channel] = &source;
    VoicesOf(source).push_back({channel, chunk, scale, main});
}

void SdlAudioDevice::Play(const AudioSource& source, const AudioClip& clip, bool looped) {
    if (!open_) return;
    // Only the source's previous main clip is cut; its one-shots play on.
    for (const Voice& v : VoicesOf(source))
        if (v.main) Mix_HaltChannel(v.channel);
    if (Mix_Chunk* chunk = Chunk(clip)) Start(source, chunk, looped, 1, true);
}

void SdlAudioDevice::PlayOneShot(const AudioSource& source, const AudioClip& clip, float volume) {
    if (!open_) return;
    if (Mix_Chunk* chunk = Chunk(clip)) Start(source, chunk, false, volume, false);
}

void SdlAudioDevice::Stop(const AudioSource& source) {
    if (!open_) return;
    for (const Voice& v : VoicesOf(source))
        Mix_HaltChannel(v.channel);
    voices_.erase(&source);
}

bool SdlAudioDevice::IsPlaying(const AudioSource& source) {
    if (!open_) return false;
    auto& voices = VoicesOf(source);
    return std::any_of(voices.begin(), voices.end(), [](const Voice& v) { return v.main; });
}

void SdlAudioDevice::Sync(const AudioSource& source) {
    if (!open_) return;
    // Each voice keeps its own scale, so a one-shot stays in proportion when the source's volume
    // changes.
    for (const Voice& v : VoicesOf(source))
        Mix_Volume(v.channel, Volume(source, v.volumeScale));
}

void SdlAudioDevice::Forget(const AudioSource& source) {
    Stop(source);
    // Clears the pointer from channels that ended earlier too, so a new source at the same address
    // cannot match them.
    std::replace(channelOwner_.begin(), channelOwner_.end(), &source,
                 static_cast<const AudioSource*>(nullptr));
}

} // namespace Platform::Sdl
