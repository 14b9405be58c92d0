#pragma once
// How the boards grow harder over the 500 days: the difficulty level of a day, which directions
// each level uses and how often, and how many words each grid size holds.

#include <array>
#include <cstddef>

namespace LevelGen {

inline constexpr int kDays = 500;
inline constexpr int kSizes[] = {4, 6, 8, 10, 12};
inline constexpr int kMinDifficulty = 1;
inline constexpr int kMaxDifficulty = 10;
// A word may come back once this many days have passed without it.
inline constexpr int kRepeatGapDays = 7;

struct CountRange {
    int min;
    int max;
};

int DifficultyForDay(int day); // day 1-based
// Relative weights of the eight directions, Up 0 … UpLeft 7; zero means never at that level.
const std::array<int, 8>& DirectionWeights(int difficulty);
inline bool DirectionAllowed(int difficulty, int direction) {
    return DirectionWeights(difficulty)[std::size_t(direction)] > 0;
}
// The number of words a board of this size holds; the range for a size no stage uses is empty.
CountRange WordCountRange(int size);
bool IsStageSize(int size);

} // namespace LevelGen
