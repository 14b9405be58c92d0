#pragma once
// The row of word balloons below the grid with the mascot beside it. The first words of the
// board fill the balloons and the rest wait in a queue; a found word's balloon is refilled a
// second later. One of the first five balloons may carry bonus coins.

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "platform/Component.h"
#include "puzzle/WordList.h"

namespace Platform {
class Animator;
}

namespace InGame {

class WordBalloon;

class WordContainer : public Platform::Behaviour, public Vellum::WordSearch::WordList {
public:
    static constexpr float kRefillSeconds = 1.0f;
    static constexpr int kCoinBalloonRange = 5; // the coin goes on one of the first five

    std::vector<WordBalloon*> _balloons;    // left to right; as many as the scene has
    Platform::Animator* _char = nullptr;    // the mascot
    std::deque<std::u16string> _answerList; // words waiting for a balloon

    void Initialize() override;
    void Setup(const Vellum::WordSearch::Board& board, bool placeCoin) override;
    void SetWordFound(const std::u16string& word) override;
    void SetAni(ANI ani) override; // the moods of WordList::ANI
    void Clear() override;

    // A mood that has played out goes back to the resting loop.
    void Update() override;

    static void Reflect();

private:
    void Refill(WordBalloon* balloon, uint64_t board);
    // Each Setup and Clear starts a new board: refills scheduled for an earlier one are void.
    uint64_t _board = 0;
};

} // namespace InGame
