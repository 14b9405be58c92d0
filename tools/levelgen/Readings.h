#pragma once
// Where a word can be read in a grid: forwards or backwards along any of the eight directions.
// The game accepts a selection from either end, so a line is one place however it is read, and a
// palindrome's two readings of one line count once.

#include <string_view>
#include <vector>

#include "LevelBoard.h"

namespace LevelGen {

// A place on the grid, named by its top-most (then left-most) end and a forward direction.
struct Reading {
    int row;
    int col;
    int direction; // UpRight, Right, DownRight or Down

    bool operator==(const Reading&) const = default;
};

// The place a placement covers, in the same naming.
Reading ReadingOf(int row, int col, int direction, int length);

// Appends every place where `cells` (the word without spaces) can be read.
void FindReadings(const char16_t* grid, int rows, int cols, std::u16string_view cells,
                  std::vector<Reading>& out);

} // namespace LevelGen
