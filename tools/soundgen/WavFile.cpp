/*
 * Builds the whole file image in memory, header first and then the samples, and writes it in one
 * go to a temporary sibling that is renamed over the target. A failure at either stage removes the
 * temporary and throws, so readers of the target don't see a half-written file.
 */
#include "WavFile.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <stdexcept>
#include <string>
#include <system_error>

namespace SoundGen {
namespace {

// Low byte first whatever the host's byte order, as RIFF needs: 0x1234 is stored as 34 12.
void PutU16(std::string& out, uint16_t v) {
    out.push_back(static_cast<char>(v & 0xFF));
    out.push_back(static_cast<char>(v >> 8));
}

void PutU32(std::string& out, uint32_t v) {
    PutU16(out, static_cast<uint16_t>(v & 0xFFFF));
    PutU16(out, static_cast<uint16_t>(v >> 16));
}

std::string Encode(const Signal& samples, int sampleRate) {
    constexpr uint16_t kChannels = 1, kBits = 16, kBlockAlign = kChannels * kBits / 8;
    const uint32_t dataBytes = static_cast<uint32_t>(samples.size() * kBlockAlign);
    std::string out;
    out.reserve(44 + dataBytes);
    out += "RIFF";
    // Counts what follows this field: the 44-byte header less the 8 bytes of tag and size, plus
    // the samples.
    PutU32(out, 36 + dataBytes);
    out += "WAVEfmt ";
    PutU32(out, 16);
    PutU16(out, 1); // PCM
    PutU16(out, kChannels);
    PutU32(out, static_cast<uint32_t>(sampleRate));
    PutU32(out, static_cast<uint32_t>(sampleRate) * kBlockAlign);
    PutU16(out, kBlockAlign);
    PutU16(out, kBits);
    out += "data";
    PutU32(out, dataBytes);
    for (float x : samples) {
        // Clamping first keeps the result within int16_t: 1.5 becomes 32767 and -1.0 becomes
        // -32767.
        const long v = std::lround(std::clamp(x, -1.0f, 1.0f) * 32767.0f);
        PutU16(out, static_cast<uint16_t>(static_cast<int16_t>(v)));
    }
    return out;
}

} // namespace

void WriteWav(const std::filesystem::path& path, const Signal& samples, int sampleRate) {
    const std::string bytes = Encode(samples, sampleRate);
    std::filesystem::path temporary = path;
    temporary += ".tmp";
    std::error_code error;
    {
        std::ofstream file(temporary, std::ios::binary | std::ios::trunc);
        file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        // Closing flushes buffered data, so the check below also catches late write errors.
        file.close();
        if (!file) {
            std::filesystem::remove(temporary, error);
            throw std::runtime_error("cannot write " + temporary.string());
        }
    }
    std::filesystem::rename(temporary, path, error);
    if (error) {
        // Taken now because the remove below overwrites error.
        const std::string reason = error.message();
        std::filesystem::remove(temporary, error);
        throw std::runtime_error("cannot replace " + path.string() + ": " + reason);
    }
}

} // namespace SoundGen
