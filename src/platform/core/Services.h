#pragma once
// What the frontends (desktop SDL or headless) supply to the engine core: a wall clock, text
// measurement, an audio device, device facts and a URL opener.

#include <string>

#include "platform/Audio.h"
#include "platform/DateTime.h"
#include "platform/Device.h"
#include "platform/Math.h"

namespace Platform {
class Text;
}

namespace Platform::Core {

class WallClock {
public:
    virtual ~WallClock() = default;
    virtual DateTime Now() = 0;
};

class TextMeasurer {
public:
    virtual ~TextMeasurer() = default;
    // Size of the laid-out text in reference units; wrapWidth <= 0 means no wrapping.
    virtual Vec2 Measure(const Text& text, float wrapWidth) = 0;
};

class AudioDevice {
public:
    virtual ~AudioDevice() = default;
    virtual void Play(const AudioSource& source, const AudioClip& clip, bool looped) = 0;
    virtual void PlayOneShot(const AudioSource& source, const AudioClip& clip, float volume) = 0;
    virtual void Stop(const AudioSource& source) = 0;
    virtual bool IsPlaying(const AudioSource& source) = 0;
    virtual void Sync(const AudioSource& source) = 0; // volume, pitch, mute, enabled changed
    virtual void Forget(const AudioSource& source) = 0; // the source is being destroyed
};

class DeviceServices {
public:
    virtual ~DeviceServices() = default;
    virtual DeviceLocale SystemLocale() = 0;
    virtual bool IsNetworkReachable() = 0;
    virtual void OpenURL(const std::string& url) = 0; // already checked for its scheme
};

} // namespace Platform::Core
