#pragma once
// Audio clips loaded from the resources and the sources that play them. The frontend's audio
// device does the playing; the headless one records what was played.

#include <memory>
#include <string>

#include "platform/Component.h"

namespace Platform {

struct AudioClip {
    std::string name; // bare clip name
    std::string path; // resource path it was loaded from ("sound/sfx/drum_2")
    std::string file; // the file behind it, for the device
};
using AudioClipPtr = std::shared_ptr<const AudioClip>;

class Audio {
public:
    // A clip by resource path; null, without logging, when no such file exists.
    static AudioClipPtr LoadClip(const std::string& resourcePath);
};

// One voice for looping music (Play) and any number of overlapping one-shots (PlayOneShot).
// A disabled source is silent.
class AudioSource : public Component {
public:
    ~AudioSource() override;
    AudioClipPtr clip;
    bool loop = false;
    bool mute = false;
    float volume = 1;
    float pitch = 1;

    void Play();
    void Stop(); // stops the clip and every one-shot of this source
    void PlayOneShot(const AudioClipPtr& clip, float volumeScale = 1);
    bool isPlaying() const;

    // The device applies volume, pitch and mute changes each frame.
    void SyncToDevice();

protected:
    void OnActivation(bool active) override;
};

// Marks the node that hears the scene; one per scene.
class AudioListener : public Component {};

} // namespace Platform
