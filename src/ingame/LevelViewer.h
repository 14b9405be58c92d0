#pragma once
// The level viewer: the in-game screen on one level file, for the people who write levels and
// for tests. Opened from the command line (--level) once start-up has loaded the tables and
// the player record, or from a script; the stage plays as a replay of its grid size would,
// with its mission timer and a coin balloon.

#include <string>

namespace InGame {

class LevelViewer {
public:
    // The grid sizes of the five stage slots of a day.
    static constexpr int kSizes[] = {4, 6, 8, 10, 12};

    // Opens the level now when start-up is done, else as soon as it is (OpenPending). Size 0
    // takes the size from the file name ("level_8x8_3"). False, logged, when the scene has no
    // in-game screen.
    static bool Open(const std::string& resourcePath, int size);
    // Start-up's last step: opens a level asked for before; true when it did.
    static bool OpenPending();
    static bool IsPending();
    // The script command "level RESOURCE SIZE".
    static void RegisterCommand();
    // "8x8_3" for ".../level_8x8_3": the stage name that hints and reports carry.
    static std::string StageNameOf(const std::string& resourcePath);
    // 8 for ".../level_8x8_3"; 0 when the name does not say.
    static int SizeOf(const std::string& resourcePath);

private:
    static bool StartNow(const std::string& resourcePath, int size);
};

} // namespace InGame
