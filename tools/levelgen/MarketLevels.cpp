#include "MarketLevels.h"

#include "BoardBuilder.h"
#include "Difficulty.h"
#include "LevelFile.h"

namespace LevelGen {

bool GenerateMarket(const WordList& list, uint64_t seed, const BoardSink& sink,
                    std::string& error) {
    // Each market draws from its own stream, so one list's edit leaves the others' boards alone.
    uint64_t stream = seed;
    for (char c : list.language().code)
        stream = stream * 1099511628211ull + uint64_t(c);
    Rng rng(stream);
    BoardBuilder builder(list);
    LevelBoard board;
    for (int day = 1; day <= kDays; ++day) {
        for (int size : kSizes) {
            if (!builder.Build(size, day, rng, board)) {
                error = std::string(list.language().code) + ": the word list cannot fill " +
                        LevelFileName(size, day);
                return false;
            }
            sink(size, day, board);
        }
    }
    return true;
}

} // namespace LevelGen
