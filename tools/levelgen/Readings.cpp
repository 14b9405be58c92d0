/*
 * Finds the lines of a grid along which a word can be read, and gives each line one name so that
 * places can be compared. A word running in a reversed direction is named from its other end, both
 * when a placement is converted and when a grid is searched.
 */
#include "Readings.h"

#include <string>

namespace LevelGen {

int DirectionOf(int rowStep, int colStep) {
    for (int d = 0; d < kDirectionCount; ++d)
        if (kSteps[d].row == rowStep && kSteps[d].col == colStep) return d;
    return -1;
}

// A word of 3 cells at (2, 5) with steps row 0, col -1 becomes (2, 3) with the opposite direction.
Reading ReadingOf(int row, int col, int direction, int length) {
    if (!IsReversed(direction)) return {row, col, direction};
    Step step = kSteps[direction];
    return {row + step.row * (length - 1), col + step.col * (length - 1), Opposite(direction)};
}

namespace {

constexpr int kForward[4] = {1, 2, 3, 4};

// Starts at 1 because the caller has compared the first cell, and needs the caller's check that
// the line's end is on the grid.
bool Matches(const char16_t* grid, int cols, int row, int col, Step step,
             std::u16string_view text) {
    for (size_t i = 1; i < text.size(); ++i) {
        row += step.row;
        col += step.col;
        if (grid[row * cols + col] != text[i]) return false;
    }
    return true;
}

} // namespace

void FindReadings(const char16_t* grid, int rows, int cols, std::u16string_view cells,
                  std::vector<Reading>& out) {
    int length = int(cells.size());
    // front() and back() below need at least one cell.
    if (length == 0) return;
    std::u16string backwards(cells.rbegin(), cells.rend());
    bool palindrome = backwards == cells;
    char16_t first = cells.front();
    char16_t last = cells.back();
    for (int row = 0; row < rows; ++row) {
        for (int col = 0; col < cols; ++col) {
            char16_t unit = grid[row * cols + col];
            // A line read backwards starts with the word's last letter: CAT is also sought as TAC
            // from each T.
            bool forwardStart = unit == first;
            bool backwardStart = !palindrome && unit == last;
            if (!forwardStart && !backwardStart) continue;
            for (int direction : kForward) {
                Step step = kSteps[direction];
                int endRow = row + step.row * (length - 1);
                int endCol = col + step.col * (length - 1);
                if (endRow < 0 || endRow >= rows || endCol < 0 || endCol >= cols) continue;
                if ((forwardStart && Matches(grid, cols, row, col, step, cells)) ||
                    (backwardStart && Matches(grid, cols, row, col, step, backwards)))
                    out.push_back({row, col, direction});
            }
        }
    }
}

} // namespace LevelGen
