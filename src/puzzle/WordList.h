#pragma once
// The row of word balloons and the mascot as the stage flow drives them. The in-game screen's
// word container implements it; the game manager reaches it through its scene reference
// (GameManager.wordList), so the puzzle core does not depend on the in-game screen.

#include <string>

namespace Vellum::WordSearch {

class Board;

class WordList {
public:
    // Mascot moods.
    enum class ANI { none = 0, idle = 1, happy = 2, sleep = 3, wakeup = 4, wrong = 5 };

    virtual void Initialize() = 0;                              // once, at creation
    virtual void Setup(const Board& board, bool placeCoin) = 0; // a new board
    virtual void SetWordFound(const std::u16string& word) = 0;  // a word is found
    virtual void SetAni(ANI ani) = 0;                           // the mascot's mood
    virtual void Clear() = 0;                                   // the board has ended

protected:
    ~WordList() = default;
};

} // namespace Vellum::WordSearch
