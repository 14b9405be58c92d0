/*
 * Turns short text scores into looping audio clips. Each entry in a fixed table gives a tempo, one
 * chord per bar, a melody line and repeating accompaniment figures; a renderer parses these,
 * synthesises every note and adds it into a buffer exactly as long as the piece. Notes that run
 * past the end wrap to the start, and reverb and levelling follow once everything is mixed. One
 * seeded generator per piece supplies both the uneven touch and the pluck noise, so the order in
 * which notes are played is part of the result: reordering calls changes the samples.
 */
#include "Music.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

namespace SoundGen {
namespace {

// Selects the synthesis in RenderNote: Piano is built from partials, the other two from a plucked
// string. A new value needs its own case there, or rendering throws.
enum class Instrument { Piano, Banjo, PluckedBass };

// Both views must point at text that outlives the piece; the table uses string literals. Figure
// digits index these lists by position, so reordering the names changes the pattern played.
struct Chord {
    std::string_view bass;  // note names for the bass part
    std::string_view tones; // note names, low to high, for the accompaniment
};

// A figure repeated in every bar over the chord's notes. Each token is one step: digits pick
// notes by index (several digits sound together), "-" holds the notes before it, "." rests.
struct Figure {
    Instrument instrument;
    // Each digit is one index, so a figure can reach at most the first ten notes of a chord. "012"
    // strikes three notes at once.
    std::string_view steps;
    // The number of steps times this must equal the piece's beatsPerBar exactly: 8 steps of 0.5
    // fill a 4-beat bar.
    double stepBeats;
    float gain;
    bool onBass = false; // picks from the chord's bass notes instead of its tones
    bool pedal = false;  // notes ring to the end of the bar
};

struct Piece {
    std::string_view name;
    double bpm;
    int beatsPerBar;
    std::vector<Chord> chords; // one per bar
    std::string_view melody;   // "NOTE:beats" tokens, "r:beats" rests, "|" between bars
    Instrument lead;
    float leadGain;
    std::vector<Figure> figures;
    float reverb;
    uint32_t seed;
};

// The pieces share one loudness (-22 dBFS RMS) so that a change of music does not jump in
// level; the peak stays at most -3 dBFS.
constexpr float kLoudness = 0.08f, kCeiling = 0.7f;

// Built on the first call and kept until the program ends, so renderers may hold references to its
// entries.
const std::vector<Piece>& Pieces() {
    static const std::vector<Piece> pieces = {
        {
            .name = "Casual Title PIANO LOOP", // F major, slow 4/4, flowing pedalled arpeggios
            .bpm = 72,
            .beatsPerBar = 4,
            .chords = {{"F2", "F3 A3 C4 F4"},
                       {"E2", "G3 C4 E4 G4"},
                       {"D2", "F3 A3 D4 F4"},
                       {"Bb1", "F3 Bb3 D4 F4"},
                       {"A1", "F3 A3 C4 F4"},
                       {"Bb1", "F3 Bb3 D4 F4"},
                       {"G1", "F3 Bb3 D4 G4"},
                       {"C2", "E3 G3 Bb3 C4"}},
            .melody = "A5:1.5 G5:0.5 F5:1 C5:1 | E5:1.5 F5:0.5 G5:2 | F5:1.5 E5:0.5 D5:1 A4:1 | "
                      "D5:1.5 C5:0.5 D5:1 F5:1 | C5:1 F5:1 A5:1.5 G5:0.5 | "
                      "D5:1 F5:1 Bb5:1.5 A5:0.5 | G5:1.5 F5:0.5 D5:1 F5:1 | "
                      "E5:1.5 D5:0.5 C5:1 G5:1",
            .lead = Instrument::Piano,
            .leadGain = 0.75f,
            .figures = {{.instrument = Instrument::Piano,
                         .steps = "0 - - -",
                         .stepBeats = 1,
                         .gain = 0.6f,
                         .onBass = true},
                        {.instrument = Instrument::Piano,
                         .steps = "0 1 2 3 2 1 2 1",
                         .stepBeats = 0.5,
                         .gain = 0.3f,
                         .pedal = true}},
            .reverb = 0.3f,
            .seed = 1,
        },
        {
            .name = "Casual Menu PIANO LOOP", // G major waltz, soft and sparse
            .bpm = 90,
            .beatsPerBar = 3,
            .chords = {{"G2", "B3 D4 F#4"},
                       {"C3", "B3 E4 G4"},
                       {"E2", "B3 D4 G4"},
                       {"D2", "A3 D4 F#4"},
                       {"G2", "B3 D4 F#4"},
                       {"C3", "B3 E4 G4"},
                       {"A2", "C4 E4 G4"},
                       {"D2", "A3 C4 F#4"},
                       {"E2", "B3 E4 G4"},
                       {"B2", "B3 D4 F#4"},
                       {"C3", "B3 E4 G4"},
                       {"B2", "B3 D4 G4"},
                       {"A2", "C4 E4 G4"},
                       {"D2", "A3 D4 F#4"},
                       {"C3", "B3 E4 G4"},
                       {"D2", "A3 C4 F#4"}},
            .melody = "D5:2 B4:1 | E5:2 G5:1 | G5:1.5 F#5:0.5 E5:1 | D5:3 | D5:2 B4:1 | "
                      "E5:2 G5:1 | A5:1.5 G5:0.5 E5:1 | F#5:3 | G5:2 E5:1 | F#5:2 D5:1 | "
                      "E5:1 G5:1 B5:1 | A5:1.5 G5:0.5 D5:1 | E5:2 C5:1 | D5:1 E5:1 F#5:1 | "
                      "G5:2 E5:1 | F#5:2 r:1",
            .lead = Instrument::Piano,
            .leadGain = 0.55f,
            .figures = {{.instrument = Instrument::Piano,
                         .steps = "0 - -",
                         .stepBeats = 1,
                         .gain = 0.55f,
                         .onBass = true},
                        {.instrument = Instrument::Piano,
                         .steps = ". 012 012",
                         .stepBeats = 1,
                         .gain = 0.2f}},
            .reverb = 0.3f,
            .seed = 2,
        },
        {
            .name = "Banjo LOOP", // G major, forward rolls over a boom-chick bass
            .bpm = 120,
            .beatsPerBar = 4,
            .chords = {{"G2 D2", "G3 B3 D4 G4"},
                       {"G2 D2", "G3 B3 D4 G4"},
                       {"C3 G2", "G3 C4 E4 G4"},
                       {"G2 D2", "G3 B3 D4 G4"},
                       {"G2 D2", "G3 B3 D4 G4"},
                       {"G2 D2", "G3 B3 D4 G4"},
                       {"D2 A2", "F#3 A3 D4 A4"},
                       {"D2 A2", "F#3 A3 D4 A4"},
                       {"G2 D2", "G3 B3 D4 G4"},
                       {"G2 D2", "G3 B3 D4 G4"},
                       {"C3 G2", "G3 C4 E4 G4"},
                       {"G2 D2", "G3 B3 D4 G4"},
                       {"C3 G2", "G3 C4 E4 G4"},
                       {"D2 A2", "F#3 A3 D4 A4"},
                       {"G2 D2", "G3 B3 D4 G4"},
                       {"D2 A2", "F#3 A3 D4 A4"}},
            .melody = "G4:1 B4:1 D5:2 | B4:1 D5:1 E5:1 D5:1 | E5:1 G5:1 E5:1 C5:1 | D5:2 B4:2 | "
                      "G4:1 B4:1 D5:2 | B4:1 D5:1 G5:2 | F#5:1 E5:1 D5:1 A4:1 | "
                      "F#4:1 A4:1 D5:2 | G4:1 B4:1 D5:2 | B4:1 D5:1 E5:1 D5:1 | "
                      "E5:1 G5:1 A5:1 G5:1 | D5:2 B4:2 | C5:1 E5:1 G5:1 E5:1 | "
                      "D5:1 F#5:1 A5:2 | G5:1 D5:1 B4:1 G4:1 | A4:1 D5:1 C5:1 A4:1",
            .lead = Instrument::Banjo,
            .leadGain = 0.6f,
            .figures = {{.instrument = Instrument::PluckedBass,
                         .steps = "0 - 1 -",
                         .stepBeats = 1,
                         .gain = 0.7f,
                         .onBass = true},
                        {.instrument = Instrument::Banjo,
                         .steps = "0 1 2 3 1 2 3 2",
                         .stepBeats = 0.5,
                         .gain = 0.35f}},
            .reverb = 0.12f,
            .seed = 3,
        },
    };
    return pieces;
}

// Splits at spaces; runs of spaces give no empty tokens, and blank text gives an empty list. The
// tokens are views into `text`, which must outlive them.
std::vector<std::string_view> Tokens(std::string_view text) {
    std::vector<std::string_view> tokens;
    while (!text.empty()) {
        const std::size_t start = text.find_first_not_of(' ');
        if (start == std::string_view::npos) break;
        // The last token has no space after it, so find returns npos; the minimum turns that into
        // the end of the text.
        const std::size_t end = std::min(text.find(' ', start), text.size());
        tokens.push_back(text.substr(start, end - start));
        text.remove_prefix(end);
    }
    return tokens;
}

// Keeps the written order, duplicates included: "F3 A3 C4 F4" becomes 53, 57, 60, 65. ParseNote
// throws on a malformed name.
std::vector<int> Notes(std::string_view names) {
    std::vector<int> notes;
    for (std::string_view name : Tokens(names))
        notes.push_back(ParseNote(name));
    return notes;
}

// Lower strings ring longer and upper partials die sooner; a harder touch is brighter.
std::vector<Partial> PianoPartials(double hz, float velocity) {
    constexpr double kInharmonicity = 0.0003; // stiff strings stretch their overtones
    // A time constant in seconds: 2.6 at 130 Hz and 1.3 at 520 Hz. The clamp takes over below
    // about 55 Hz and above about 2440 Hz.
    const double fundamentalDecay = std::clamp(2.6 * std::sqrt(130.0 / hz), 0.6, 4.0);
    // At velocity 0.8 the exponent is 1.4 and the second partial has about 0.38 of the first's
    // amplitude; at 0.64 it drops to about 0.34.
    const double rollOff = 2.2 - velocity;
    std::vector<Partial> partials;
    for (int n = 1; n <= 8; ++n) {
        // The stretch grows with n: the eighth partial lands near 8.08 times the pitch instead of
        // 8.
        const double ratio = n * std::sqrt(1.0 + kInharmonicity * n * n);
        const double amplitude = std::pow(n, -rollOff);
        // The first partial keeps the full decay; the eighth dies 5.9 times faster.
        const double decay = fundamentalDecay / (1.0 + 0.7 * (n - 1));
        partials.push_back({ratio, amplitude, decay});
        // A second, slightly detuned string on the lower partials gives the slow beating of
        // a real unison.
        if (n <= 3) partials.push_back({ratio * 1.0007, amplitude * 0.4, decay});
    }
    return partials;
}

// The result may last longer than `heldSeconds`, so the caller must let notes overlap. Velocity
// shapes only the piano's timbre here, and only the plucked instruments draw from `random`.
Signal RenderNote(Instrument instrument, int midi, double heldSeconds, float velocity,
                  Random& random) {
    const double hz = MidiToHz(midi);
    switch (instrument) {
    case Instrument::Piano: {
        // The tone is made longer by the same 0.25 s as this release, so the fade starts just as
        // the held time ends. With decay 0 the envelope adds no decay of its own and the partials'
        // decays shape the sound.
        const Envelope damper{.attack = 0.003, .decay = 0, .release = 0.25};
        return Tone({hz, hz}, PianoPartials(hz, velocity), damper, heldSeconds + 0.25);
    }
    case Instrument::Banjo: // rings freely: a roll never damps its strings
        return Pluck(
            hz, std::max(heldSeconds, 1.5),
            {.brightness = 0.5, .damping = 0.35, .decaySeconds = 1.0, .pickPosition = 0.12},
            random);
    // Pluck fades over its last 0.05 s, so the extra 0.1 s keeps that fade clear of the held time.
    case Instrument::PluckedBass:
        return Pluck(hz, heldSeconds + 0.1,
                     {.brightness = 0.15, .damping = 0.5, .decaySeconds = 2.5, .pickPosition = 0.3},
                     random);
    }
    throw std::logic_error("unknown instrument");
}

// The whole text must be a number above zero: an empty length, "1x", "0" and "-1" all throw.
// `token` serves only the error message.
double ParseBeats(std::string_view text, std::string_view token) {
    double beats = 0;
    const auto [ptr, error] = std::from_chars(text.data(), text.data() + text.size(), beats);
    if (error != std::errc() || ptr != text.data() + text.size() || beats <= 0) {
        throw std::runtime_error("bad melody token '" + std::string(token) + "'");
    }
    return beats;
}

// Renders one piece, once: Render gives its buffer away. The piece is held by reference and must
// outlive the renderer.
class Renderer {
public:
    // The buffer starts silent at its final length: 8 bars of 4 beats at 72 bpm last 26.67 s, or
    // 1,176,000 samples.
    explicit Renderer(const Piece& piece)
        : _piece(piece), _secondsPerBeat(60.0 / piece.bpm),
          _loop(SamplesFor(Beats() * _secondsPerBeat)), _random(piece.seed) {}

    // Reverb needs the finished mix, because it feeds the loop's end into its start, and it
    // changes the level, so normalising has to come last.
    Signal Render() {
        Melody();
        for (const Figure& figure : _piece.figures)
            Accompany(figure);
        LoopReverb(_loop, _piece.reverb);
        NormalizeLoudness(_loop, kLoudness, kCeiling);
        // A member is not moved implicitly on return; without the move the whole buffer would be
        // copied.
        return std::move(_loop);
    }

private:
    double Beats() const { return static_cast<double>(_piece.chords.size()) * _piece.beatsPerBar; }

    [[noreturn]] void Fail(const std::string& what) const {
        throw std::runtime_error(std::string(_piece.name) + ": " + what);
    }

    // Beats count from the start of the piece. The touch is drawn before the note is rendered, and
    // a plucked note then takes further draws from the same generator.
    void Play(Instrument instrument, int midi, double beat, double beats, float gain) {
        // Velocity falls between 0.64 and 0.76, or 0.74 and 0.86 on the first beat of a bar.
        const bool downbeat = std::fmod(beat, _piece.beatsPerBar) == 0;
        // Slightly uneven touch, so that repeated notes do not sound mechanical.
        const float velocity =
            std::clamp(0.7f + (downbeat ? 0.1f : 0.0f) + 0.06f * _random.Bipolar(), 0.0f, 1.0f);
        const Signal note =
            RenderNote(instrument, midi, beats * _secondsPerBeat, velocity, _random);
        // Computed from the absolute beat rather than by adding up note lengths, so rounding to
        // whole samples never accumulates.
        const auto offset = static_cast<std::size_t>(SamplesFor(beat * _secondsPerBeat));
        // Velocity counts twice for the piano, in brightness and again in level; for plucked notes
        // it sets only the level.
        MixInto(_loop, note, offset, gain * velocity, true);
    }

    // Keeps a running beat: "A5:1.5 G5:0.5 F5:1 C5:1" starts its notes at 0, 1.5, 2 and 3 and
    // reaches the bar line at 4.
    void Melody() {
        double beat = 0;
        for (std::string_view token : Tokens(_piece.melody)) {
            if (token == "|") {
                // Bar lines only check the score and take no time. The comparison is exact, so
                // lengths should be binary fractions such as 0.5 or 0.25; ten lengths of 0.1 do
                // not sum to exactly 1.
                if (std::fmod(beat, _piece.beatsPerBar) != 0) Fail("melody bar line off the bar");
                continue;
            }
            const std::size_t colon = token.find(':');
            if (colon == std::string_view::npos) Fail("melody token without length");
            // Parsed before the name is looked at, so a rest with a bad length is rejected too.
            const double beats = ParseBeats(token.substr(colon + 1), token);
            const std::string_view name = token.substr(0, colon);
            if (name != "r") Play(_piece.lead, ParseNote(name), beat, beats, _piece.leadGain);
            beat += beats;
        }
        // An overlong melody has already wrapped into the buffer by now, but the throw discards
        // it.
        if (beat != Beats()) Fail("melody and chords differ in length");
    }

    // Repeats the figure in every bar, reading its digits against that bar's chord.
    void Accompany(const Figure& figure) {
        const std::vector<std::string_view> steps = Tokens(figure.steps);
        if (static_cast<double>(steps.size()) * figure.stepBeats != _piece.beatsPerBar) {
            Fail("figure does not fill a bar");
        }
        for (std::size_t bar = 0; bar < _piece.chords.size(); ++bar) {
            const Chord& chord = _piece.chords[bar];
            const std::vector<int> notes = Notes(figure.onBass ? chord.bass : chord.tones);
            for (std::size_t step = 0; step < steps.size(); ++step) {
                // A hold was already counted by the note before it. One that opens the bar is
                // silent, since holds do not reach back into the previous bar.
                if (steps[step] == "-" || steps[step] == ".") continue;
                std::size_t held = 1;
                // Looks ahead over the holds: in "0 - 1 -" both notes last two steps. A rest or a
                // new note ends the count.
                while (step + held < steps.size() && steps[step + held] == "-")
                    ++held;
                // With pedal, step 3 of 8 at 0.5 beats rings for 5 steps, or 2.5 beats, whatever
                // follows it; without, only 0.5.
                const double beats =
                    static_cast<double>(figure.pedal ? steps.size() - step : held) *
                    figure.stepBeats;
                const double beat = static_cast<double>(bar) * _piece.beatsPerBar +
                                    static_cast<double>(step) * figure.stepBeats;
                // Notes struck together are played one by one, so each gets its own slight
                // variation in touch.
                for (char digit : steps[step]) {
                    const int index = digit - '0';
                    // Also catches characters that are not digits, and chords with too few notes:
                    // "012" needs at least three.
                    if (index < 0 || index >= static_cast<int>(notes.size())) {
                        Fail("figure step '" + std::string(steps[step]) + "' has no such note");
                    }
                    Play(figure.instrument, notes[index], beat, beats, figure.gain);
                }
            }
        }
    }

    const Piece& _piece;
    // Members are initialised in declaration order, and the buffer's length is computed from the
    // piece and this value, so both must stay above `_loop`.
    double _secondsPerBeat;
    Signal _loop;
    Random _random;
};

} // namespace

// Clips follow the table's order. Each piece gets a fresh renderer and seed, so editing one leaves
// the others' samples unchanged, but an error in one throws and no clips are returned.
std::vector<Clip> RenderMusic() {
    std::vector<Clip> clips;
    for (const Piece& piece : Pieces()) {
        clips.push_back({std::string(piece.name), Renderer(piece).Render()});
    }
    return clips;
}

} // namespace SoundGen
