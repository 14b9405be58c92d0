#pragma once
// Synthesis primitives shared by the music and the effects: additive tones, band-passed noise,
// a plucked string, a small reverb and the helpers that place and level samples.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace SoundGen {

inline constexpr int kSampleRate = 44100;

using Signal = std::vector<float>; // mono, nominally within [-1, 1]

struct Clip {
    std::string name;
    Signal samples;
};

int SamplesFor(double seconds);
double MidiToHz(double midi);
int ParseNote(std::string_view name); // "C4" is 60; "F#3", "Bb1"; throws on anything else

// xorshift32: the same draws on every platform and standard library.
class Random {
public:
    explicit Random(uint32_t seed) : _state(seed != 0 ? seed : 0x9E3779B9u) {}
    float Bipolar(); // uniform in [-1, 1)

private:
    uint32_t _state;
};

// One sine component of an additive tone, relative to the tone's pitch.
struct Partial {
    double ratio;
    double amplitude;
    double decay = 0; // time constant in seconds; 0 lasts as long as the envelope
};

// Linear attack, exponential decay (0: none), and a linear fade over the last `release` seconds.
struct Envelope {
    double attack = 0.005;
    double decay = 0;
    double release = 0.02;
};

// An exponential glide from `from` to `to` Hz over `glide` seconds (0: the whole sound), with
// optional vibrato.
struct Pitch {
    double from;
    double to;
    double glide = 0;
    double vibratoHz = 0;
    double vibratoSemitones = 0;
};

Signal Tone(const Pitch& pitch, std::span<const Partial> partials, const Envelope& envelope,
            double seconds);

// White noise through a band-pass whose centre follows `band`; `q` narrows the band.
Signal BandNoise(const Pitch& band, double q, const Envelope& envelope, double seconds,
                 Random& random);

struct PluckTone {
    double brightness;   // 0 to 1: how much of the pluck's noise burst is high frequencies
    double damping;      // 0 (ringing highs) to 0.5 (highs die fast)
    double decaySeconds; // time for the fundamental to fall by 60 dB
    double pickPosition; // fraction of the string length from the bridge
};

// Karplus-Strong string: a noise burst circulating through a lossy, tuned delay line.
Signal Pluck(double hz, double seconds, const PluckTone& tone, Random& random);

// Adds `source` × gain at `offset`; with `wrap`, what runs past the end continues at the start,
// so that a loop's last notes ring into its first bar.
void MixInto(Signal& target, const Signal& source, std::size_t offset, float gain, bool wrap);

// Room reverb for a looping signal: the tail of the end flows into the start.
void LoopReverb(Signal& loop, float wet);

void NormalizePeak(Signal& signal, float peak);
// Scales to the given RMS level, or less if the peak would pass `ceiling`.
void NormalizeLoudness(Signal& signal, float rms, float ceiling);

} // namespace SoundGen
