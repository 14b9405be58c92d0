// A process killed at any moment while it saves the player record must leave a record that
// reads and passes its check, and never one with less progress than was on disk before; the
// temporary files of the writes it cut short are gone once the game starts again.

#include <csignal>
#include <filesystem>
#include <gtest/gtest.h>
#include <iostream>
#include <poll.h>
#include <random>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/FileSystem.h"
#include "platform/core/EngineCore.h"
#include "player/UserData.h"

extern char** environ;

namespace {
std::filesystem::path HelperPath() {
    // The helper programs are built next to the test binary.
    return std::filesystem::read_symlink("/proc/self/exe").parent_path() / "RecordSaveLoop";
}

// Starts the helper; its standard output comes back through readFd.
pid_t Spawn(const std::string& helper, const std::string& dataDir, int& readFd) {
    int fds[2];
    if (pipe(fds) != 0) return -1;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    char* argv[] = {const_cast<char*>(helper.c_str()), const_cast<char*>(dataDir.c_str()), nullptr};
    pid_t pid = -1;
    if (posix_spawn(&pid, helper.c_str(), &actions, nullptr, argv, environ) != 0) pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    close(fds[1]);
    readFd = fds[0];
    return pid;
}

bool WaitForReady(int fd, int timeoutMs) {
    pollfd p{fd, POLLIN, 0};
    char byte;
    return poll(&p, 1, timeoutMs) == 1 && read(fd, &byte, 1) == 1;
}

// The temporary files in the folder (NAME.tmpPID), by the process id in their name.
std::vector<std::string> TemporaryFileOwners(const std::string& folder) {
    std::vector<std::string> owners;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        std::string name = entry.path().filename().string();
        if (auto at = name.rfind(".tmp"); at != std::string::npos)
            owners.push_back(name.substr(at + 4));
    }
    return owners;
}
} // namespace

TEST(RecordKill, RecordSurvivesKillsAtRandomMoments) {
    std::string helper = HelperPath().string();
    ASSERT_TRUE(std::filesystem::exists(helper)) << helper;
    std::string pattern = (std::filesystem::temp_directory_path() / "findlet-kill-XXXXXX").string();
    std::string dataDir = mkdtemp(pattern.data());
    std::string record = dataDir + "/" + std::string(UserData::FILE_NAME);

    std::mt19937 random(20261223);
    // One save takes some milliseconds (two fsyncs): short pauses mostly kill a save midway,
    // long ones let a few saves finish first.
    std::uniform_int_distribution<int> shortPauseUs(0, 8000), longPauseUs(20000, 35000);
    int lastCash = -1;
    int temporaryFilesLeft = 0;
    constexpr int kKills = 300;
    for (int i = 0; i < kKills; ++i) {
        int out = -1;
        pid_t pid = Spawn(helper, dataDir, out);
        ASSERT_GT(pid, 0);
        // Most kills land in the save loop; every fourth may land in start-up or loading, and
        // every fourth waits for a finished save first, so progress is made however busy the
        // machine is.
        bool ready = i % 4 == 0 || WaitForReady(out, 10000);
        if (i % 4 == 1) ready = ready && WaitForReady(out, 10000);
        usleep(useconds_t(i % 4 == 1 ? longPauseUs(random) : shortPauseUs(random)));
        kill(pid, SIGKILL);
        int status = 0;
        waitpid(pid, &status, 0);
        close(out);
        ASSERT_TRUE(ready) << "the helper did not start";

        // A helper that got through start-up removed what earlier kills left: only its own
        // temporary files can remain.
        auto owners = TemporaryFileOwners(dataDir);
        temporaryFilesLeft += int(owners.size());
        if (i % 4 != 0) {
            for (const auto& owner : owners)
                ASSERT_EQ(owner, std::to_string(pid)) << "a temporary file outlived a start";
        }

        if (lastCash < 0 && !std::filesystem::exists(record)) continue; // killed before any save
        auto text = Platform::FileSystem::ReadFile(record);
        ASSERT_TRUE(text) << "the record vanished after kill " << i;
        auto data = UserData::FromFileText(*text);
        ASSERT_TRUE(data) << "the record does not decode after kill " << i;
        ASSERT_TRUE(data->ValidateData()) << "the record fails its check after kill " << i;
        ASSERT_GE(data->cash, lastCash) << "progress was lost at kill " << i;
        lastCash = data->cash;
    }
    EXPECT_GE(lastCash, kKills / 4) << "the helper hardly ever finished a save";
    EXPECT_GT(temporaryFilesLeft, 0) << "no kill landed inside a write";

    Platform::Core::EngineConfig config;
    config.dataDir = dataDir;
    config.resourcesDir = dataDir;
    config.headless = true;
    Platform::Core::EngineCore::Create(config);
    Platform::Core::EngineCore::Destroy();
    EXPECT_TRUE(TemporaryFileOwners(dataDir).empty()) << "a temporary file outlived the start";
    std::cout << "[ kills    ] " << kKills << " kills left " << temporaryFilesLeft
              << " temporary files; after the next start: " << TemporaryFileOwners(dataDir).size()
              << "\n";
    std::filesystem::remove_all(dataDir);
}
