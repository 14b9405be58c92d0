#pragma once
// One board as a level file holds it: the grid (row 0 at the top), the words in board order and
// where each lies, with the steps of the eight line directions the game numbers Up 0 … UpLeft 7.

#include <string>
#include <vector>

namespace LevelGen {

struct Step {
    int row; // the game's "v"
    int col; // the game's "h"
};

inline constexpr int kDirectionCount = 8;
// Up, UpRight, Right, DownRight, Down, DownLeft, Left, UpLeft.
inline constexpr Step kSteps[kDirectionCount] = {{-1, 0}, {-1, 1}, {0, 1},  {1, 1},
                                                 {1, 0},  {1, -1}, {0, -1}, {-1, -1}};

inline int Opposite(int direction) {
    return (direction + 4) % kDirectionCount;
}
// A word runs backwards when it reads right to left, or bottom to top on a column.
inline bool IsReversed(int direction) {
    return kSteps[direction].col < 0 || (kSteps[direction].col == 0 && kSteps[direction].row < 0);
}
// The direction with these steps, or -1 when they are not one of the eight.
int DirectionOf(int rowStep, int colStep);

struct Placement {
    std::u16string word;
    int row = 0;
    int col = 0;
    int direction = 0;
};

struct LevelBoard {
    int rows = 0;
    int cols = 0;
    int difficultyIndex = -1;
    std::vector<std::u16string> words;
    std::vector<char16_t> cells; // row by row
    std::vector<Placement> placements;

    char16_t At(int row, int col) const { return cells[size_t(row * cols + col)]; }
};

} // namespace LevelGen
