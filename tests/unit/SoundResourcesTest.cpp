// Checks the synthesised clips in the built resources: every clip the sound manager names is a
// readable PCM WAV of a sensible length and level, and the music loops without a click.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "CaseName.h"

namespace {

// Takes each listed clip to its WAV file, decodes it into interleaved samples and measures them. A
// row's folder and name form the path, and its loops flag picks the length limits and decides
// whether the seam between end and start is checked. The reader returns nothing for a file it
// cannot accept, so the measurements start only from decoded audio with at least one channel and
// one sample.
struct ClipCase {
    const char* folder;
    const char* name;
    bool loops;
};

// GoogleTest finds this overload by argument-dependent lookup and prints a failing row as
// "sfx/guiro_1" instead of raw bytes.
void PrintTo(const ClipCase& clip, std::ostream* out) {
    *out << clip.folder << "/" << clip.name;
}

const ClipCase kClips[] = {
    {"bgm", "Casual Title PIANO LOOP", true},
    {"bgm", "Casual Menu PIANO LOOP", true},
    {"bgm", "Banjo LOOP", true},
    {"sfx", "DM-CGS-31", false},
    {"sfx", "guiro_1", false},
    {"sfx", "drum_2", false},
    {"sfx", "DM-CGS-36", false},
    {"sfx", "TaskDone2", false},
    {"sfx", "DM-CGS-45", false},
    {"sfx", "bonus_coin_1", false},
    {"sfx", "DM-CGS-46", false},
    {"sfx", "synthe_1", false},
    {"sfx", "bubble_5", false},
    {"sfx", "comical_13", false},
    {"sfx", "comical_10", false},
};

struct Wav {
    int channels = 0;
    int sampleRate = 0;
    std::vector<int16_t> samples; // interleaved frames

    // Samples count every channel, so both divisions are needed: 44100 samples in 2 channels at
    // 22050 Hz last 1.0 s. Channels and rate must be set first.
    double Seconds() const { return static_cast<double>(samples.size()) / channels / sampleRate; }
};

// Reads up to four bytes, lowest first, by starting from the last one: 44 AC 00 00 in hex builds
// 0xAC, then 0xAC44, which is 44100. The unsigned cast keeps bytes above 0x7F from being
// sign-extended. The caller makes sure the range lies inside the string.
uint32_t ReadLE(const std::string& bytes, std::size_t at, int size) {
    uint32_t value = 0;
    for (int i = size - 1; i >= 0; --i) {
        value = (value << 8) | static_cast<unsigned char>(bytes[at + i]);
    }
    return value;
}

// Walks the RIFF chunks; anything but 16-bit PCM is rejected.
std::optional<Wav> ReadPcmWav(const std::filesystem::path& path) {
    // file_size throws for a missing file, so the test asserts that the file exists before calling
    // this.
    std::string bytes(std::filesystem::file_size(path), '\0');
    std::ifstream file(path, std::ios::binary);
    if (!file.read(bytes.data(), static_cast<std::streamsize>(bytes.size()))) return std::nullopt;
    // The length is tested first because compare throws when its start lies past the end of the
    // string.
    if (bytes.size() < 12 || bytes.compare(0, 4, "RIFF") != 0 || bytes.compare(8, 4, "WAVE") != 0) {
        return std::nullopt;
    }
    Wav wav;
    bool haveFormat = false;
    for (std::size_t at = 12; at + 8 <= bytes.size();) {
        const std::string id = bytes.substr(at, 4);
        const std::size_t size = ReadLE(bytes, at + 4, 4);
        const std::size_t body = at + 8;
        // A chunk that claims more bytes than the file has is rejected here, which keeps the reads
        // below inside the buffer.
        if (body + size > bytes.size()) return std::nullopt;
        if (id == "fmt ") {
            // Format tag 1 is PCM, and the bit depth is at offset 14. A chunk of at least 16 bytes
            // holds both.
            if (size < 16 || ReadLE(bytes, body, 2) != 1 || ReadLE(bytes, body + 14, 2) != 16) {
                return std::nullopt;
            }
            wav.channels = static_cast<int>(ReadLE(bytes, body + 2, 2));
            wav.sampleRate = static_cast<int>(ReadLE(bytes, body + 4, 4));
            haveFormat = wav.channels > 0;
        } else if (id == "data") {
            // Samples mean nothing without channels and rate, so the format chunk has to come
            // before the data.
            if (!haveFormat) return std::nullopt;
            wav.samples.resize(size / 2);
            for (std::size_t i = 0; i < wav.samples.size(); ++i) {
                wav.samples[i] = static_cast<int16_t>(ReadLE(bytes, body + 2 * i, 2));
            }
        }
        // RIFF chunks are padded to an even length: a body of 5 bytes takes up 6. Without the
        // extra byte the next header would be read one byte early.
        at = body + size + (size & 1);
    }
    if (!haveFormat || wav.samples.empty()) return std::nullopt;
    return wav;
}

class SoundResourcesTest : public testing::TestWithParam<ClipCase> {};

TEST_P(SoundResourcesTest, ClipIsAPlayablePcmWav) {
    const ClipCase& clip = GetParam();
    const std::filesystem::path path = std::filesystem::path(FINDLET_TEST_RESOURCES_DIR) / "sound" /
                                       clip.folder / (std::string(clip.name) + ".wav");
    ASSERT_TRUE(std::filesystem::exists(path)) << path;
    const std::optional<Wav> wav = ReadPcmWav(path);
    ASSERT_TRUE(wav) << path << " is not a 16-bit PCM WAV";
    EXPECT_TRUE(wav->sampleRate == 22050 || wav->sampleRate == 44100) << wav->sampleRate;
    EXPECT_LE(wav->channels, 2);
    ASSERT_EQ(wav->samples.size() % wav->channels, 0u);

    if (clip.loops) {
        EXPECT_GE(wav->Seconds(), 20.0);
        EXPECT_LE(wav->Seconds(), 40.0);
    } else {
        EXPECT_GE(wav->Seconds(), 0.05);
        EXPECT_LE(wav->Seconds(), 1.5);
    }

    int peak = 0;
    // Widened to int because the lowest sample, -32768, has no positive counterpart in 16 bits.
    for (int16_t s : wav->samples)
        peak = std::max(peak, std::abs(static_cast<int>(s)));
    EXPECT_LT(peak, 29204) << "peak at or above -1 dBFS"; // 32767 * 10^(-1/20)
    // The lower limit is 32767 * 10^(-30/20), about 1036.
    EXPECT_GT(peak, 1036) << "quieter than -30 dBFS: nearly silent";

    if (clip.loops) {
        // The end runs straight into the start: the first sample must continue the line of
        // the last two, or every repeat clicks. Real loops stay within a few steps; a loop
        // whose tails were cut off at the end misses by hundreds.
        constexpr int kJumpTolerance = 1000; // about 3% of full scale
        constexpr int kCurveTolerance = 150;
        const std::size_t frames = wav->samples.size() / wav->channels;
        // The line needs two frames at the end; with fewer, the unsigned frames - 2 would wrap
        // round.
        ASSERT_GE(frames, 2u);
        for (int c = 0; c < wav->channels; ++c) {
            const auto at = [&](std::size_t frame) {
                return static_cast<int>(wav->samples[frame * wav->channels + c]);
            };
            const int first = at(0), last = at(frames - 1), beforeLast = at(frames - 2);
            EXPECT_LE(std::abs(first - last), kJumpTolerance) << "channel " << c;
            // With 80 and 100 at the end the line leads to 120. A first sample of 130 misses by 10
            // and passes; 400 is within the jump limit but misses by 280 and fails.
            EXPECT_LE(std::abs(first - (2 * last - beforeLast)), kCurveTolerance)
                << "channel " << c;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(AllClips, SoundResourcesTest, testing::ValuesIn(kClips),
                         NameOfCase<ClipCase>);

} // namespace
