#include "Synth.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <numbers>
#include <stdexcept>

namespace SoundGen {
namespace {

// Partials fade out between these frequencies, in cycles per sample: above them they would
// alias, and a fade instead of a cut keeps a gliding partial from clicking in or out.
constexpr double kFadeStart = 0.40, kFadeEnd = 0.45;

constexpr double kInaudible = 1e-5; // a partial this faint is dropped

// Phases are 32-bit fractions of a cycle: wrapping is free, and the step along a table is one
// integer addition, which keeps the many partials of a tone cheap.
using Phase = uint32_t;
constexpr double kPhaseUnit = 4294967296.0; // one cycle

Phase PhaseStep(double cyclesPerSample) {
    return static_cast<Phase>(cyclesPerSample * kPhaseUnit);
}

// Linear interpolation over 4096 points is far below 16-bit resolution.
float Sine(Phase phase) {
    constexpr int kBits = 12, kSize = 1 << kBits, kFractionBits = 32 - kBits;
    static const std::array<float, kSize + 1> table = [] {
        std::array<float, kSize + 1> t{};
        for (int i = 0; i <= kSize; ++i) {
            t[i] = static_cast<float>(std::sin(2.0 * std::numbers::pi * i / kSize));
        }
        return t;
    }();
    const Phase index = phase >> kFractionBits;
    const float fraction = static_cast<float>(phase & ((1u << kFractionBits) - 1)) *
                           (1.0f / static_cast<float>(1u << kFractionBits));
    return table[index] + (table[index + 1] - table[index]) * fraction;
}

double DecayStep(double timeConstant) {
    return timeConstant > 0 ? std::exp(-1.0 / (timeConstant * kSampleRate)) : 1.0;
}

// Walks an Envelope sample by sample over a sound of `seconds`.
class EnvelopeCursor {
public:
    EnvelopeCursor(const Envelope& envelope, double seconds)
        : _attack(std::max(1, SamplesFor(envelope.attack))),
          _release(std::max(1, SamplesFor(envelope.release))), _length(SamplesFor(seconds)),
          _decayStep(DecayStep(envelope.decay)) {}

    double Next() {
        const double ramps = std::min(1.0, static_cast<double>(_index) / _attack) *
                             std::min(1.0, static_cast<double>(_length - _index) / _release);
        const double gain = ramps * _decay;
        _decay *= _decayStep;
        ++_index;
        return gain;
    }

    bool Silent() const { return _decay < kInaudible; }

private:
    int _attack;
    int _release;
    int _length;
    double _decayStep;
    double _decay = 1.0;
    int _index = 0;
};

// Walks a Pitch sample by sample.
class PitchCursor {
public:
    PitchCursor(const Pitch& pitch, double seconds)
        : _pitch(pitch), _hz(pitch.from),
          _glideSamples(std::max(1, SamplesFor(pitch.glide > 0 ? pitch.glide : seconds))),
          _glideStep(std::pow(pitch.to / pitch.from, 1.0 / _glideSamples)),
          _vibratoStep(PhaseStep(pitch.vibratoHz / kSampleRate)) {}

    double Next() {
        double hz = _hz;
        if (_pitch.vibratoSemitones != 0) {
            hz *= std::exp2(_pitch.vibratoSemitones / 12.0 * Sine(_vibratoPhase));
            _vibratoPhase += _vibratoStep;
        }
        if (_index++ < _glideSamples) _hz *= _glideStep;
        return hz;
    }

private:
    const Pitch& _pitch;
    double _hz;
    int _glideSamples;
    double _glideStep;
    Phase _vibratoStep;
    Phase _vibratoPhase = 0;
    int _index = 0;
};

// Fraction of a partial's level left once it nears the top of the band.
double BandEdge(double cyclesPerSample) {
    return std::clamp((kFadeEnd - cyclesPerSample) / (kFadeEnd - kFadeStart), 0.0, 1.0);
}

// How many samples a partial lasts before it falls below hearing.
std::size_t AudibleSamples(const Partial& partial, std::size_t count) {
    if (partial.amplitude <= kInaudible) return 0;
    const double fall = DecayStep(partial.decay);
    if (fall >= 1.0) return count;
    const double samples = std::log(kInaudible / partial.amplitude) / std::log(fall);
    return std::min(count, static_cast<std::size_t>(samples) + 1);
}

// Most partials keep their pitch, and a damped two-pole resonator renders one with two
// multiplications a sample; generation time is mostly spent here.
void AddSteadyPartial(std::vector<double>& sum, double cyclesPerSample, const Partial& partial) {
    const double level = partial.amplitude * BandEdge(cyclesPerSample);
    if (level == 0) return;
    const double fall = DecayStep(partial.decay);
    const double omega = 2.0 * std::numbers::pi * cyclesPerSample;
    const double c = 2.0 * fall * std::cos(omega), d = fall * fall;
    double previous = 0, current = level * fall * std::sin(omega); // samples 0 and 1
    const std::size_t end = AudibleSamples(partial, sum.size());
    for (std::size_t i = 1; i < end; ++i) {
        sum[i] += current;
        const double next = c * current - d * previous;
        previous = current;
        current = next;
    }
}

// A gliding or vibrating partial: phase steps along the sine table sample by sample.
void AddMovingPartial(std::vector<double>& sum, const std::vector<double>& step,
                      const Partial& partial) {
    const double fall = DecayStep(partial.decay);
    double level = partial.amplitude;
    Phase phase = 0;
    const std::size_t end = AudibleSamples(partial, sum.size());
    for (std::size_t i = 0; i < end; ++i) {
        const double increment = step[i] * partial.ratio;
        if (increment < kFadeEnd) {
            sum[i] += BandEdge(increment) * level * Sine(phase);
            phase += PhaseStep(increment);
        }
        level *= fall;
    }
}

float Peak(const Signal& signal) {
    float highest = 0;
    for (float x : signal)
        highest = std::max(highest, std::abs(x));
    return highest;
}

void Scale(Signal& signal, float factor) {
    for (float& x : signal)
        x *= factor;
}

} // namespace

int SamplesFor(double seconds) {
    return static_cast<int>(std::lround(seconds * kSampleRate));
}

double MidiToHz(double midi) {
    return 440.0 * std::exp2((midi - 69.0) / 12.0);
}

int ParseNote(std::string_view name) {
    static constexpr std::array<int, 7> kSteps = {9, 11, 0, 2, 4, 5, 7}; // A B C D E F G
    const auto bad = [&] {
        return std::runtime_error("bad note name '" + std::string(name) + "'");
    };
    if (name.empty() || name[0] < 'A' || name[0] > 'G') throw bad();
    int semitone = kSteps[name[0] - 'A'];
    std::size_t at = 1;
    if (at < name.size() && (name[at] == '#' || name[at] == 'b')) {
        semitone += name[at] == '#' ? 1 : -1;
        ++at;
    }
    int octave = 0;
    const char* end = name.data() + name.size();
    const auto [ptr, error] = std::from_chars(name.data() + at, end, octave);
    if (error != std::errc() || ptr != end || at == name.size()) throw bad();
    return 12 * (octave + 1) + semitone;
}

float Random::Bipolar() {
    _state ^= _state << 13;
    _state ^= _state >> 17;
    _state ^= _state << 5;
    return static_cast<float>(_state >> 8) / static_cast<float>(1u << 23) - 1.0f;
}

Signal Tone(const Pitch& pitch, std::span<const Partial> partials, const Envelope& envelope,
            double seconds) {
    const auto count = static_cast<std::size_t>(SamplesFor(seconds));
    std::vector<double> sum(count, 0.0);
    if (pitch.from == pitch.to && pitch.vibratoSemitones == 0) {
        for (const Partial& partial : partials) {
            AddSteadyPartial(sum, pitch.from * partial.ratio / kSampleRate, partial);
        }
    } else {
        std::vector<double> step(count);
        PitchCursor cursor(pitch, seconds);
        for (double& s : step)
            s = cursor.Next() / kSampleRate;
        for (const Partial& partial : partials)
            AddMovingPartial(sum, step, partial);
    }
    Signal out(count);
    EnvelopeCursor shape(envelope, seconds);
    for (std::size_t i = 0; i < count && !shape.Silent(); ++i) {
        out[i] = static_cast<float>(sum[i] * shape.Next());
    }
    return out;
}

Signal BandNoise(const Pitch& band, double q, const Envelope& envelope, double seconds,
                 Random& random) {
    // Zero-delay-feedback state-variable band-pass (unity gain at the centre): stable while
    // its centre moves. Two in a row, as one alone lets too much hiss through its skirts.
    struct BandPass {
        double s1 = 0, s2 = 0;
        double Process(double x, double g, double k) {
            const double hp = (x - (g + k) * s1 - s2) / (1.0 + g * (g + k));
            const double bp = g * hp + s1;
            s1 = g * hp + bp;
            const double lp = g * bp + s2;
            s2 = g * bp + lp;
            return k * bp;
        }
    };
    BandPass first, second;
    const double k = 1.0 / q;
    Signal out(SamplesFor(seconds));
    EnvelopeCursor shape(envelope, seconds);
    PitchCursor cursor(band, seconds);
    for (float& sample : out) {
        const double centre = std::min(cursor.Next() / kSampleRate, kFadeStart);
        const double g = std::tan(std::numbers::pi * centre);
        const double y = second.Process(first.Process(random.Bipolar(), g, k), g, k);
        sample = static_cast<float>(y * shape.Next());
    }
    return out;
}

Signal Pluck(double hz, double seconds, const PluckTone& tone, Random& random) {
    // Loop delay = line + loss filter (damping samples) + allpass (fraction): one period.
    const double delay = kSampleRate / hz - tone.damping;
    int length = static_cast<int>(delay);
    double fraction = delay - length;
    if (fraction < 0.1) { // keeps the allpass coefficient away from its slow-settling end
        --length;
        fraction += 1.0;
    }
    if (length < 2) throw std::runtime_error("pitch too high for a plucked string");
    const double allpass = (1.0 - fraction) / (1.0 + fraction);
    const double loss = std::pow(10.0, -3.0 / (tone.decaySeconds * hz));

    // The excitation: low-passed noise, less the modes that have a node at the pick position.
    std::vector<double> burst(length);
    for (double& x : burst)
        x = random.Bipolar();
    for (int pass = 0; pass < 2; ++pass) {
        double smooth = 0;
        for (double& x : burst) {
            smooth += tone.brightness * (x - smooth);
            x = smooth;
        }
    }
    const int pick = std::max(1, static_cast<int>(tone.pickPosition * length));
    std::vector<double> line(length);
    double mean = 0;
    for (int i = 0; i < length; ++i) {
        line[i] = burst[i] - burst[(i + length - pick) % length];
        mean += line[i];
    }
    mean /= length;
    double loudest = 0;
    for (double& x : line) {
        x -= mean;
        loudest = std::max(loudest, std::abs(x));
    }
    if (loudest > 0) {
        for (double& x : line)
            x /= loudest;
    }

    Signal out(SamplesFor(seconds));
    EnvelopeCursor edges({.attack = 0.001, .decay = 0, .release = 0.05}, seconds);
    double last = 0, allpassIn = 0, allpassOut = 0;
    int position = 0;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double x = line[position];
        const double lowpassed = loss * ((1.0 - tone.damping) * x + tone.damping * last);
        last = x;
        allpassOut = allpass * lowpassed + allpassIn - allpass * allpassOut;
        allpassIn = lowpassed;
        line[position] = allpassOut;
        if (++position == length) position = 0;
        out[i] = static_cast<float>(x * edges.Next());
    }
    return out;
}

void MixInto(Signal& target, const Signal& source, std::size_t offset, float gain, bool wrap) {
    if (target.empty()) return;
    for (std::size_t i = 0; i < source.size(); ++i) {
        std::size_t at = offset + i;
        if (at >= target.size()) {
            if (!wrap) break;
            at %= target.size();
        }
        target[at] += gain * source[i];
    }
}

void LoopReverb(Signal& loop, float wet) {
    // Schroeder-style: parallel damped combs, then allpasses to smear the echoes.
    struct Comb {
        std::vector<float> line;
        std::size_t at = 0;
        float store = 0;
        float Process(float x) {
            constexpr float kFeedback = 0.8f, kDamp = 0.3f;
            const float y = line[at];
            store = y * (1.0f - kDamp) + store * kDamp;
            line[at] = x + store * kFeedback;
            if (++at == line.size()) at = 0;
            return y;
        }
    };
    struct Diffuser {
        std::vector<float> line;
        std::size_t at = 0;
        float Process(float x) {
            const float delayed = line[at];
            line[at] = x + delayed * 0.5f;
            if (++at == line.size()) at = 0;
            return delayed - x;
        }
    };
    const auto scaled = [](int samplesAt44k) {
        return static_cast<std::size_t>(samplesAt44k * kSampleRate / 44100);
    };
    std::vector<Comb> combs;
    for (int length : {1116, 1188, 1277, 1356, 1422, 1491}) {
        combs.push_back({std::vector<float>(scaled(length)), 0, 0});
    }
    std::vector<Diffuser> diffusers;
    for (int length : {556, 441, 341})
        diffusers.push_back({std::vector<float>(scaled(length))});

    const auto process = [&](float x) {
        float y = 0;
        for (Comb& comb : combs)
            y += comb.Process(x);
        y /= static_cast<float>(combs.size());
        for (Diffuser& diffuser : diffusers)
            y = diffuser.Process(y);
        return y;
    };
    // Feeding the loop's last seconds first fills the delay lines with the tail that a listener
    // hears at the seam; the echoes die out well within that time.
    const std::size_t primer = std::min(loop.size(), static_cast<std::size_t>(SamplesFor(4.0)));
    for (std::size_t i = loop.size() - primer; i < loop.size(); ++i)
        process(loop[i]);
    Signal out(loop.size());
    for (std::size_t i = 0; i < loop.size(); ++i)
        out[i] = loop[i] + wet * process(loop[i]);
    loop = std::move(out);
}

void NormalizePeak(Signal& signal, float peak) {
    const float highest = Peak(signal);
    if (highest > 0) Scale(signal, peak / highest);
}

void NormalizeLoudness(Signal& signal, float rms, float ceiling) {
    double energy = 0;
    for (float x : signal)
        energy += static_cast<double>(x) * x;
    const float highest = Peak(signal);
    if (highest == 0) return;
    const auto current = static_cast<float>(std::sqrt(energy / static_cast<double>(signal.size())));
    Scale(signal, std::min(rms / current, ceiling / highest));
}

} // namespace SoundGen
