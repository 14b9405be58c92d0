#pragma once
// The grid's snapping rule read on its own, for the tests that drag across the grid: a straight
// line when the larger offset is more than twice the smaller one, otherwise a 45° diagonal as
// long as the row distance, cut back at the last column it reaches.

#include <algorithm>
#include <cstdlib>

#include "puzzle/Position.h"

inline Vellum::WordSearch::Position ExpectedEnd(Vellum::WordSearch::Position start,
                                                Vellum::WordSearch::Position over, int cols) {
    using Vellum::WordSearch::Position;
    int dr = over.row - start.row, dc = over.col - start.col;
    int ar = std::abs(dr), ac = std::abs(dc);
    if (dr == 0 || dc == 0 || dr == dc) return over;
    if (std::max(ar, ac) > 2 * std::min(ar, ac))
        return ac > ar ? Position{start.row, over.col} : Position{over.row, start.col};
    int colSign = dc > 0 ? 1 : -1, rowSign = dr > 0 ? 1 : -1;
    int room = colSign > 0 ? cols - 1 - start.col : start.col;
    int length = std::min(ar, room);
    return {start.row + rowSign * length, start.col + colSign * length};
}
