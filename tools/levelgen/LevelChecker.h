#pragma once
// Checks a folder of level files for everything a board of the game must be: the shape its name
// gives, placements that read their words, every word readable in exactly one place and inside
// no other, the word counts and lengths of its size, directions its difficulty allows, no word
// twice on one day or within a week, no blocked word readable, and, over a whole market, a
// difficulty that rises and fill letters in the mix of the words.

#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "BlockList.h"
#include "Language.h"
#include "LevelBoard.h"

namespace LevelGen {

class LevelChecker {
public:
    // `fullSet`: the folder must hold every day and size, and the checks over the whole market
    // (difficulty curve, letter mix) apply. `language` may be null: the first cell decides.
    // `blocked`: the words that no board may show.
    LevelChecker(bool fullSet, const Language* language, BlockList blocked = {});

    // Checks one file on its own and keeps what the checks across files need.
    void AddFile(const std::string& name, std::string_view text);
    // Runs the checks across files; returns every fault found, each as "FILE: reason".
    std::vector<std::string> Finish();

private:
    struct FileRecord {
        std::string name;
        int size;
        int day;
        int difficulty;
        std::vector<std::u16string> words;
        std::vector<int> directions;
    };

    void Fault(const std::string& file, const std::string& reason);
    void CheckBoard(const std::string& name, int size, const LevelBoard& board);
    void CheckBlocked(const std::string& name, int size, const LevelBoard& board);
    void CheckRepeats();
    void CheckDifficultyCurve();
    void CheckLetterMix();

    bool fullSet_;
    const Language* language_;
    BlockList blocked_;
    std::vector<std::string> faults_;
    std::vector<FileRecord> files_;
    std::map<char16_t, long> wordLetters_;
    std::map<char16_t, long> fillLetters_;
};

// Checks every level file of a folder; a folder named like a market's level folder sets the
// language. Reports unreadable files and files with other names as faults too. With `wordsDir`,
// the market's word list and block list from there are loaded too (their faults are faults of
// the check) and no board may show a blocked word.
std::vector<std::string> CheckLevelFolder(const std::filesystem::path& folder, bool fullSet,
                                          const std::string& wordsDir = {});

} // namespace LevelGen
