#pragma once
// Writes a mono signal as a 16-bit PCM WAV file, replacing any old file only once the new one
// is complete.

#include "Synth.h"

#include <filesystem>

namespace SoundGen {

// Throws std::runtime_error naming the file when it cannot be written.
void WriteWav(const std::filesystem::path& path, const Signal& samples, int sampleRate);

} // namespace SoundGen
