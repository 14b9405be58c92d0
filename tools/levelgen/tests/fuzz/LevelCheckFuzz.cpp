// The checker on arbitrary file contents: any text is a list of faults, never a crash. The first
// byte picks the file name, so that every grid size and the repeat checks are reached.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "BlockList.h"
#include "LevelChecker.h"
#include "LevelFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    static constexpr int kSizes[] = {4, 6, 8, 10, 12, 5};
    int gridSize = kSizes[data[0] % 6];
    int day = 1 + data[0] / 6 % 9;
    std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);

    // A few blocked words, so that their search meets the odd grids and placements too.
    static const LevelGen::WordList kWords =
        LevelGen::WordList::Parse("CAT DOG", *LevelGen::FindLanguage("en"), "words");
    static const LevelGen::BlockList kBlocked =
        LevelGen::BlockList::Parse("ASS TAC GODS", kWords, "blocked");
    LevelGen::LevelChecker checker(false, nullptr, kBlocked);
    checker.AddFile(LevelGen::LevelFileName(gridSize, day), text);
    // The same board a day later: a second file for the checks across files.
    checker.AddFile(LevelGen::LevelFileName(gridSize, day + 1), text);
    checker.Finish();
    return 0;
}
