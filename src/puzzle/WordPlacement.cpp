/*
 * Turns a placement into letters and cells, counting only what is not a space.
 */
#include "puzzle/WordPlacement.h"

#include <algorithm>

namespace Vellum::WordSearch {

std::u16string WordPlacement::WithoutSpaces(std::u16string_view text) {
    std::u16string out;
    out.reserve(text.size());
    std::copy_if(text.begin(), text.end(), std::back_inserter(out),
                 [](char16_t c) { return c != u' '; });
    return out;
}

int32_t WordPlacement::LetterCount() const {
    return int32_t(std::count_if(word.begin(), word.end(), [](char16_t c) { return c != u' '; }));
}

// From (2, 5) with steps +1 and -1, letter 3 is at (5, 2). The result is not checked against any
// board.
Position WordPlacement::CellAt(int32_t i) const {
    return {startingPosition.row + i * verticalDirection,
            startingPosition.col + i * horizontalDirection};
}

} // namespace Vellum::WordSearch
