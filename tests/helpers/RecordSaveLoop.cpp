// Saves the player record and the preference store over and over, one more coin each time,
// until it is killed: the record test kills it at random moments and checks the files it leaves
// behind.
// Usage: RecordSaveLoop DATA_DIR. Writes one byte to standard output once the record is loaded,
// and one after every record save that finished.

#include <cstdio>
#include <unistd.h>

#include "platform/PlayerPrefs.h"
#include "platform/core/EngineCore.h"
#include "player/LXUser.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: RecordSaveLoop DATA_DIR\n");
        return 2;
    }
    Platform::Core::EngineConfig config;
    config.dataDir = argv[1];
    config.resourcesDir = argv[1];
    config.headless = true;
    Platform::Core::EngineCore::Create(config);
    LXUser::Init();
    std::fputc('R', stdout);
    std::fflush(stdout);
    // Ends by itself should the test that started it be gone.
    pid_t parent = getppid();
    while (getppid() == parent) {
        LXUser::SetCash(LXUser::Cash() + 1);
        LXUser::Save();
        std::fputc('S', stdout);
        std::fflush(stdout);
        Platform::PlayerPrefs::SetInt("saves", LXUser::Cash());
        Platform::PlayerPrefs::Save();
    }
    return 0;
}
