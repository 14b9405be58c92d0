/*
 * Synthesises a fixed table of sound effects, each built from layers of tones or filtered noise,
 * and returns them as named clips. RenderEffects walks the table and hands each entry to
 * RenderEffect, which finds the latest end of its layers, renders every step of every layer into
 * one buffer and scales the finished mix to the entry's peak. The noise of an effect draws on one
 * random source seeded from its name, so repeated runs give the same sound. Times are in seconds
 * and pitches in Hz.
 */
#include "Effects.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string_view>

namespace SoundGen {
namespace {

// Noise has no partials and is made by BandNoise; the others differ only in the partials that
// Partials gives to Tone.
enum class Timbre { Sine, Soft, Square, Brass, Bright, Bell, Noise };

// One sound of a recipe, played once per entry of `steps` (semitones above `from`/`to`),
// `stepTime` apart. For noise, `from` and `to` are the centre of the band.
struct Layer {
    // The table sets fields by name, and designated initialisers must follow the order of
    // declaration, so moving a field here means reordering the entries.
    Timbre timbre;
    // Counted from the beginning of the effect; later steps are offset from it.
    double start = 0;
    // The length of one step, not of the whole layer.
    double length;
    double from;
    double to;
    double glide = 0;
    Envelope envelope;
    // Sets the balance between the layers only. The mix is scaled to the effect's peak at the end,
    // so doubling every gain changes nothing.
    float gain = 1;
    // Must hold at least one entry: RenderEffect computes size() - 1 without a sign, which would
    // wrap round to a huge number for an empty list.
    std::vector<int> steps = {0};
    // May be shorter than the length, and then the steps ring over each other.
    double stepTime = 0;
    double vibratoHz = 0;
    double vibratoSemitones = 0;
    // At 0 the pulses are left out.
    double pulseHz = 0; // ratchet-like amplitude pulses, as of a stick over ridges
    double q = 1;
};

struct Effect {
    // Becomes the clip name and also the seed of the noise, so renaming an effect that has a noise
    // layer changes how it sounds.
    std::string_view name;
    float peak; // linear; all well under -1 dBFS, and the click far softer still
    std::vector<Layer> layers;
};

// Returns a view, so the vectors are static: a span into a local vector would dangle once the
// function returns. Each entry starts with the multiple of the base pitch and its strength.
std::span<const Partial> Partials(Timbre timbre) {
    static const std::vector<Partial> sine = {{1, 1}};
    static const std::vector<Partial> soft = {{1, 1}, {2, 0.12}, {3, 0.11}, {5, 0.04}};
    // Odd harmonics at about 1/n, as in a square wave: 0.33 for the third, 0.2 for the fifth.
    static const std::vector<Partial> square = {{1, 1}, {3, 0.33}, {5, 0.2}, {7, 0.14}, {9, 0.11}};
    static const std::vector<Partial> brass = {{1, 1},    {2, 0.75}, {3, 0.55},
                                               {4, 0.35}, {5, 0.2},  {6, 0.1}};
    static const std::vector<Partial> bright = {{1, 1},          {2, 0.5, 0.3},  {3, 0.33, 0.2},
                                                {4, 0.25, 0.15}, {5, 0.2, 0.12}, {6, 0.16, 0.1}};
    // Inharmonic partials of a struck bar; the high ones fade first.
    static const std::vector<Partial> bell = {
        {1, 1}, {2.76, 0.5, 0.4}, {5.4, 0.25, 0.2}, {8.93, 0.12, 0.1}};
    // There is no default label, so a compiler that warns about unhandled enumerators can point to
    // a timbre added later.
    switch (timbre) {
    case Timbre::Sine:
        return sine;
    case Timbre::Soft:
        return soft;
    case Timbre::Square:
        return square;
    case Timbre::Brass:
        return brass;
    case Timbre::Bright:
        return bright;
    case Timbre::Bell:
        return bell;
    case Timbre::Noise:
        break;
    }
    // Reached for noise, which has no partials. RenderEffect does not ask for them in that case.
    return {};
}

const std::vector<Effect>& Effects() {
    // Built on the first call and kept, so the returned reference stays valid. Where layers follow
    // one another, their start times come from the steps before: in TaskDone2 the fourth note
    // falls at 3 × 0.085 = 0.255, where the bell starts at the same pitch, 1046.5. In comical_13
    // three steps of 0.26 lead to the last note at 0.78. Changing a stepTime means moving such
    // starts too.
    static const std::vector<Effect> effects = {
        // button click: a soft woody tick
        {"DM-CGS-31",
         0.3f,
         {{.timbre = Timbre::Sine,
           .length = 0.045,
           .from = 1300,
           .to = 800,
           .glide = 0.02,
           .envelope = {.attack = 0.0015, .decay = 0.01, .release = 0.01}},
          {.timbre = Timbre::Noise,
           .length = 0.02,
           .from = 3500,
           .to = 3500,
           .envelope = {.attack = 0.0005, .decay = 0.004, .release = 0.005},
           .gain = 0.25f,
           .q = 1.5}}},
        // popup open: a rising scrape
        {"guiro_1",
         0.4f,
         {{.timbre = Timbre::Noise,
           .length = 0.32,
           .from = 1400,
           .to = 3600,
           .envelope = {.attack = 0.02, .decay = 0, .release = 0.06},
           .pulseHz = 34,
           .q = 4},
          {.timbre = Timbre::Soft,
           .length = 0.3,
           .from = 500,
           .to = 800,
           .envelope = {.attack = 0.02, .decay = 0, .release = 0.08},
           .gain = 0.15f,
           .pulseHz = 34}}},
        // popup close: a soft low thump
        {"drum_2",
         0.55f,
         {{.timbre = Timbre::Soft,
           .length = 0.3,
           .from = 160,
           .to = 55,
           .glide = 0.08,
           .envelope = {.attack = 0.002, .decay = 0.08, .release = 0.05}},
          {.timbre = Timbre::Noise,
           .length = 0.04,
           .from = 600,
           .to = 250,
           .envelope = {.attack = 0.001, .decay = 0.012, .release = 0.02},
           .gain = 0.3f,
           .q = 0.8}}},
        // stage failed: G, E, C falling gently
        {"DM-CGS-36",
         0.45f,
         {{.timbre = Timbre::Soft,
           .length = 0.45,
           .from = 392,
           .to = 392,
           .envelope = {.attack = 0.01, .decay = 0.25, .release = 0.2},
           .steps = {0, -3, -7},
           .stepTime = 0.33,
           .vibratoHz = 5,
           .vibratoSemitones = 0.08},
          {.timbre = Timbre::Sine,
           .length = 0.45,
           .from = 196,
           .to = 196,
           .envelope = {.attack = 0.01, .decay = 0.25, .release = 0.2},
           .gain = 0.3f,
           .steps = {0, -3, -7},
           .stepTime = 0.33}}},
        // stage success: C major arpeggio capped by a bell
        {"TaskDone2",
         0.5f,
         {{.timbre = Timbre::Bright,
           .length = 0.45,
           .from = 523.25,
           .to = 523.25,
           .envelope = {.attack = 0.004, .decay = 0.2, .release = 0.1},
           .steps = {0, 4, 7, 12},
           .stepTime = 0.085},
          {.timbre = Timbre::Bell,
           .start = 0.255,
           .length = 0.6,
           .from = 1046.5,
           .to = 1046.5,
           .envelope = {.attack = 0.002, .decay = 0.25, .release = 0.2},
           .gain = 0.35f}}},
        // clear: two chime strikes, a fourth apart
        {"DM-CGS-45",
         0.45f,
         {{.timbre = Timbre::Bell,
           .length = 1.2,
           .from = 784,
           .to = 784,
           .envelope = {.attack = 0.002, .decay = 0.5, .release = 0.3},
           .steps = {0, 5},
           .stepTime = 0.16}}},
        // coin: B then a ringing E
        {"bonus_coin_1",
         0.35f,
         {{.timbre = Timbre::Square,
           .length = 0.08,
           .from = 987.77,
           .to = 987.77,
           .envelope = {.attack = 0.002, .decay = 0, .release = 0.01}},
          {.timbre = Timbre::Square,
           .start = 0.08,
           .length = 0.42,
           .from = 1318.51,
           .to = 1318.51,
           .envelope = {.attack = 0.002, .decay = 0.12, .release = 0.15}}}},
        // balloon flying: a noise band sweeping up as it swells and fades
        {"DM-CGS-46",
         0.4f,
         {{.timbre = Timbre::Noise,
           .length = 0.75,
           .from = 350,
           .to = 2600,
           .envelope = {.attack = 0.3, .decay = 0.25, .release = 0.2},
           .q = 1.2}}},
        // mission: a fast square-wave sparkle over a soft pad
        {"synthe_1",
         0.4f,
         {{.timbre = Timbre::Square,
           .length = 0.25,
           .from = 523.25,
           .to = 523.25,
           .envelope = {.attack = 0.003, .decay = 0.08, .release = 0.08},
           .steps = {0, 7, 12, 16, 19, 24},
           .stepTime = 0.045,
           .vibratoHz = 8,
           .vibratoSemitones = 0.15},
          {.timbre = Timbre::Bell,
           .start = 0.27,
           .length = 0.5,
           .from = 1568,
           .to = 1568,
           .envelope = {.attack = 0.002, .decay = 0.2, .release = 0.2},
           .gain = 0.25f},
          {.timbre = Timbre::Sine,
           .length = 0.7,
           .from = 523.25,
           .to = 523.25,
           .envelope = {.attack = 0.08, .decay = 0.3, .release = 0.25},
           .gain = 0.3f}}},
        // hint: two quick upward bloops
        {"bubble_5",
         0.45f,
         {{.timbre = Timbre::Sine,
           .length = 0.12,
           .from = 280,
           .to = 1150,
           .glide = 0.07,
           .envelope = {.attack = 0.003, .decay = 0.05, .release = 0.03}},
          {.timbre = Timbre::Sine,
           .start = 0.06,
           .length = 0.09,
           .from = 500,
           .to = 1700,
           .glide = 0.05,
           .envelope = {.attack = 0.002, .decay = 0.035, .release = 0.03},
           .gain = 0.45f}}},
        // sad character: wah, wah, wah, waaah with a wobble
        {"comical_13",
         0.4f,
         {{.timbre = Timbre::Brass,
           .length = 0.24,
           .from = 349.23,
           .to = 349.23,
           .envelope = {.attack = 0.02, .decay = 0, .release = 0.04},
           .steps = {0, -1, -2},
           .stepTime = 0.26,
           .vibratoHz = 5.5,
           .vibratoSemitones = 0.3},
          {.timbre = Timbre::Brass,
           .start = 0.78,
           .length = 0.6,
           .from = 293.66,
           .to = 277.18,
           .envelope = {.attack = 0.02, .decay = 0.5, .release = 0.2},
           .vibratoHz = 6,
           .vibratoSemitones = 0.6}}},
        // happy character: two springy rising boings
        {"comical_10",
         0.4f,
         {{.timbre = Timbre::Soft,
           .length = 0.32,
           .from = 190,
           .to = 560,
           .glide = 0.18,
           .envelope = {.attack = 0.005, .decay = 0.15, .release = 0.08},
           .steps = {0, 7},
           .stepTime = 0.22,
           .vibratoHz = 14,
           .vibratoSemitones = 1.2}}},
    };
    return effects;
}

uint32_t SeedOf(std::string_view name) { // FNV-1a: a fixed seed per effect
    uint32_t hash = 2166136261u;
    // The cast keeps bytes above 127 from being sign-extended where char is signed, which would
    // make the seed depend on the platform. The multiplication is meant to wrap at 32 bits.
    for (char c : name)
        hash = (hash ^ static_cast<unsigned char>(c)) * 16777619u;
    return hash;
}

// Shapes a signal into hz bursts a second, in place. Each burst climbs from 0 during the first
// tenth of its period and then dies away as a square: the factor is 0.81 at p = 0.1, 0.25 at p =
// 0.5 and near 0 at the end. At 34 Hz a period lasts about 29 ms, of which 3 ms are the rise.
void Pulse(Signal& signal, double hz) {
    for (std::size_t i = 0; i < signal.size(); ++i) {
        const double phase = static_cast<double>(i) * hz / kSampleRate;
        // The fractional part of the phase, the position within the current burst from 0 up to 1.
        const double p = phase - std::floor(phase);
        signal[i] *= static_cast<float>(std::min(1.0, p / 0.1) * (1.0 - p) * (1.0 - p));
    }
}

Signal RenderEffect(const Effect& effect) {
    double end = 0;
    for (const Layer& layer : effect.layers) {
        // The last step starts size - 1 step times after the first. For DM-CGS-36 that is 0 + 0.33
        // × 2 + 0.45 = 1.11 seconds.
        end = std::max(end, layer.start +
                                layer.stepTime * static_cast<double>(layer.steps.size() - 1) +
                                layer.length);
    }
    // The extra 5 ms leave room for starts and lengths that are turned into samples separately.
    Signal out(SamplesFor(end + 0.005));
    // One source for the whole effect, drawn from in the order of layers and steps. A noise layer
    // put in front of another therefore changes the later one too, while other effects stay as
    // they are.
    Random random(SeedOf(effect.name));
    for (const Layer& layer : effect.layers) {
        for (std::size_t i = 0; i < layer.steps.size(); ++i) {
            // Twelve semitones double the frequency. A step of -3 gives about 0.841, which takes
            // 392 Hz down to about 330. Dividing by 12.0 keeps the fraction that integer division
            // would drop.
            const double transpose = std::exp2(layer.steps[i] / 12.0);
            // Both ends are moved by the same ratio, so a sweep spans the same interval at every
            // step. For noise this shifts the centre of the band.
            const Pitch pitch{layer.from * transpose, layer.to * transpose, layer.glide,
                              layer.vibratoHz, layer.vibratoSemitones};
            Signal sound = layer.timbre == Timbre::Noise
                               ? BandNoise(pitch, layer.q, layer.envelope, layer.length, random)
                               : Tone(pitch, Partials(layer.timbre), layer.envelope, layer.length);
            // Applied before mixing, so that only this layer pulses, and each step begins a burst
            // of its own.
            if (layer.pulseHz > 0) Pulse(sound, layer.pulseHz);
            const double start = layer.start + layer.stepTime * static_cast<double>(i);
            MixInto(out, sound, static_cast<std::size_t>(SamplesFor(start)), layer.gain, false);
        }
    }
    // Comes last, because overlapping steps and layers add up and the highest sample is known only
    // when all of them are in.
    NormalizePeak(out, effect.peak);
    return out;
}

} // namespace

std::vector<Clip> RenderEffects() {
    std::vector<Clip> clips;
    for (const Effect& effect : Effects()) {
        // The name is copied into a string of its own, and the clips keep the order of the table.
        clips.push_back({std::string(effect.name), RenderEffect(effect)});
    }
    return clips;
}

} // namespace SoundGen
