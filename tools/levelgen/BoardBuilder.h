#pragma once
// Builds the boards of one market, day after day: chooses words that have not been on a board in
// the last week, places them along the directions of the day's difficulty, fills the other cells
// from the language's letter mix and redraws fill letters until every word reads in one place and
// no blocked word can be read.

#include <array>
#include <cstdint>
#include <vector>

#include "BlockList.h"
#include "LevelBoard.h"
#include "Readings.h"
#include "Rng.h"
#include "WordList.h"

namespace LevelGen {

class BoardBuilder {
public:
    BoardBuilder(const WordList& list, const BlockList& blocked);

    // Builds the board of this size for this day (1-based). Days must come in order, since the
    // builder remembers when each word was last used. False only when the list is too small
    // to fill the board.
    bool Build(int size, int day, Rng& rng, LevelBoard& out);

private:
    bool PickWords(int size, int day, int difficulty, Rng& rng);
    bool PlaceWords(int size, int difficulty, Rng& rng);
    bool PlaceWord(const std::u16string& word, int size, const std::array<int, 8>& weights,
                   int weightSum, Rng& rng, Placement& placement);
    bool Fits(const std::u16string& word, int size, int row, int col, int direction) const;
    void Put(const std::u16string& word, int size, const Placement& placement);
    bool FillAndSeparate(int size, Rng& rng);
    // Redraws one fill letter of the `length` cells from `reading`; false when all are word
    // letters.
    bool RedrawFillOf(const Reading& reading, int length, int size, Rng& rng);
    char16_t DrawOtherThan(char16_t old, Rng& rng) const;

    const WordList& list_;
    const BlockList& blocked_;
    std::vector<std::vector<int>> byLength_; // word indices by length in cells
    std::vector<int> lastUsedDay_;           // per word

    // Scratch of the board under construction.
    std::vector<int> picked_;
    std::vector<Placement> placements_;
    std::vector<char16_t> cells_;
    std::vector<unsigned char> axes_; // per cell: one bit per line axis of the words through it
    std::vector<Reading> readings_;
    std::vector<BlockedReading> blockedReadings_;
    std::vector<int> options_;
};

} // namespace LevelGen
