#pragma once
// Where one word of a board lies: its first cell and the row and column step from one letter to
// the next. A word may carry spaces for display ("ICE CREAM"); the grid holds its letters without
// them, so every cell computed from a placement counts letters, not text units.

#include <cstdint>
#include <string>
#include <string_view>

#include "puzzle/Position.h"
#include "puzzle/WordDirection.h"

namespace Vellum::WordSearch {

struct WordPlacement {
    std::u16string word; // identical to its entry in the board's words
    Position startingPosition;
    int32_t verticalDirection = 0;   // row step, −1, 0 or +1
    int32_t horizontalDirection = 0; // column step, −1, 0 or +1

    // The text as the grid holds it: the word with every space removed.
    static std::u16string WithoutSpaces(std::u16string_view text);

    std::u16string Letters() const { return WithoutSpaces(word); }
    int32_t LetterCount() const;
    // Cell of letter i (0-based) of the word as the grid holds it.
    Position CellAt(int32_t i) const;
    // Cell of the last letter.
    Position EndPosition() const { return CellAt(LetterCount() - 1); }
};

} // namespace Vellum::WordSearch
