#include "Difficulty.h"

namespace LevelGen {

namespace {

// The first day of each level: the first week reads only right and down, the second adds the
// falling diagonal, and words start to run backwards after six weeks.
constexpr int kLevelStartDay[kMaxDifficulty] = {1, 8, 22, 43, 71, 106, 148, 200, 270, 360};

//                                                  Up UR  R DR  D DL  L UL
constexpr std::array<int, 8> kWeights[kMaxDifficulty] = {
    {{0, 0, 1, 0, 1, 0, 0, 0}}, {{0, 0, 4, 1, 4, 0, 0, 0}}, {{0, 1, 4, 2, 4, 0, 0, 0}},
    {{1, 1, 4, 2, 4, 0, 1, 0}}, {{2, 2, 4, 2, 4, 0, 2, 0}}, {{2, 2, 4, 3, 4, 1, 2, 1}},
    {{3, 3, 4, 3, 4, 2, 3, 2}}, {{3, 3, 3, 3, 3, 3, 3, 3}}, {{4, 3, 3, 3, 3, 3, 4, 4}},
    {{4, 3, 3, 3, 3, 4, 4, 4}}};

} // namespace

int DifficultyForDay(int day) {
    int level = kMinDifficulty;
    for (int i = 0; i < kMaxDifficulty; ++i)
        if (day >= kLevelStartDay[i]) level = i + 1;
    return level;
}

const std::array<int, 8>& DirectionWeights(int difficulty) {
    if (difficulty < kMinDifficulty) difficulty = kMinDifficulty;
    if (difficulty > kMaxDifficulty) difficulty = kMaxDifficulty;
    return kWeights[difficulty - 1];
}

CountRange WordCountRange(int size) {
    switch (size) {
    case 4:
        return {3, 4};
    case 6:
        return {5, 6};
    case 8:
        return {7, 9};
    case 10:
        return {9, 12};
    case 12:
        return {12, 16};
    default:
        return {1, 0};
    }
}

bool IsStageSize(int size) {
    return WordCountRange(size).min <= WordCountRange(size).max;
}

} // namespace LevelGen
