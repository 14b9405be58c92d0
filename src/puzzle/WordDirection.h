#pragma once
// The eight straight lines a word can run along, clockwise from Up, with their row and column
// steps. The opposite of a direction is four steps round.

#include <cstdint>
#include <optional>

namespace Vellum::WordSearch {

enum class WordDirection : int32_t {
    Up = 0,
    UpRight = 1,
    Right = 2,
    DownRight = 3,
    Down = 4,
    DownLeft = 5,
    Left = 6,
    UpLeft = 7,
    COUNT = 8
};

namespace Detail {
inline constexpr int32_t kRowSteps[8] = {-1, -1, 0, 1, 1, 1, 0, -1};
inline constexpr int32_t kColSteps[8] = {0, 1, 1, 1, 0, -1, -1, -1};
constexpr bool IsLine(WordDirection d) {
    return int32_t(d) >= 0 && int32_t(d) < int32_t(WordDirection::COUNT);
}
} // namespace Detail

// A value outside Up … UpLeft has steps (0, 0).
constexpr int32_t RowStep(WordDirection d) {
    return Detail::IsLine(d) ? Detail::kRowSteps[int32_t(d)] : 0;
}
constexpr int32_t ColStep(WordDirection d) {
    return Detail::IsLine(d) ? Detail::kColSteps[int32_t(d)] : 0;
}
constexpr WordDirection Opposite(WordDirection d) {
    return WordDirection(((int32_t(d) % 8) + 8 + 4) % 8);
}
// The direction with these steps; none for (0, 0) or a step outside −1 … +1.
constexpr std::optional<WordDirection> DirectionOf(int32_t rowStep, int32_t colStep) {
    for (int32_t d = 0; d < int32_t(WordDirection::COUNT); ++d)
        if (Detail::kRowSteps[d] == rowStep && Detail::kColSteps[d] == colStep)
            return WordDirection(d);
    return std::nullopt;
}

} // namespace Vellum::WordSearch
