// soundgen OUTDIR: synthesises the game's music and effects into OUTDIR/sound/bgm and
// OUTDIR/sound/sfx as WAV files. Deterministic: the same build gives the same files.

#include "Effects.h"
#include "Music.h"
#include "WavFile.h"

#include <exception>
#include <filesystem>
#include <iostream>
#include <vector>

namespace {

void WriteAll(const std::filesystem::path& folder, const std::vector<SoundGen::Clip>& clips) {
    std::filesystem::create_directories(folder);
    for (const SoundGen::Clip& clip : clips) {
        SoundGen::WriteWav(folder / (clip.name + ".wav"), clip.samples, SoundGen::kSampleRate);
    }
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: soundgen OUTDIR\n"
                     "  writes OUTDIR/sound/bgm/*.wav and OUTDIR/sound/sfx/*.wav\n";
        return 2;
    }
    try {
        const std::filesystem::path sound = std::filesystem::path(argv[1]) / "sound";
        WriteAll(sound / "bgm", SoundGen::RenderMusic());
        WriteAll(sound / "sfx", SoundGen::RenderEffects());
    } catch (const std::exception& error) {
        std::cerr << "soundgen: " << error.what() << '\n';
        return 1;
    }
    return 0;
}
