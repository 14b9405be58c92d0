#pragma once
// A cell of a board: row 0 is the top row, column 0 the left column; rows grow downwards.

#include <cstdint>

namespace Vellum::WordSearch {

struct Position {
    int32_t row = 0;
    int32_t col = 0;

    constexpr Position() = default;
    constexpr Position(int32_t row, int32_t col) : row(row), col(col) {}
    constexpr bool operator==(const Position&) const = default;
};

} // namespace Vellum::WordSearch
