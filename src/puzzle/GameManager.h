#pragma once
// Runs one stage on the in-game screen: reads the level file, sets up the letter grid and the
// word balloons, judges every selection, serves word hints and reports the end of the stage
// through a callback 2 s after the last word is found.

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "platform/Component.h"
#include "puzzle/Board.h"
#include "puzzle/HeaderHooks.h"

namespace Vellum::WordSearch {

class CharacterGrid;
class WordList;

class GameManager : public Platform::Behaviour {
public:
    enum class GameState { None = 0, GeneratingBoard = 1, BoardActive = 2 };
    using Callback = std::function<void(bool isMissionComplete, int day, int stage)>;

    // Reference pixels of one cell by grid size: 4 → 160, 6 → 110, 8 → 80, 10 → 70, 12 → 56,
    // any other → 0.
    static int CellSizeFor(int size);

    CharacterGrid* characterGrid = nullptr; // scene reference
    WordList* wordList = nullptr;           // scene reference: the word balloons
    GameState ActiveGameState = GameState::None;
    std::optional<Board> ActiveBoard; // stays set after the stage ends

    // The one game manager of the loaded scenes (found again when the cached one is gone).
    static GameManager* Instance();

    // Starts a stage. The level file is read first: when it is missing or broken, one error line
    // names it and the fault, the grid and balloons are emptied, no stage starts and false is
    // returned. missionReward is accepted and not used here.
    bool StartLevel(const std::string& fn, int size, int day, int stg, bool isMissionComplete,
                    int missionTimeSec, int missionReward, bool isBonusCoinComplete,
                    Callback callback);
    // Parses a level file's text into a board; none (fault set) when it is not a sound board.
    static std::optional<Board> LoadLevelFile(std::string_view levelFile, std::string& fault);
    void SetupGame(Board board, int size, bool placeCoin);
    // Judges a selection, read from either end; the first unfound board word (spaces removed)
    // that matches is found and returned, none otherwise.
    std::optional<std::u16string> OnWordSelected(const std::u16string& selectedWord);
    // Shows the earliest unfound word.
    void HintHighlightWord();
    // Ends the stage: the mascot sleeps, the callback runs, grid and balloons are emptied.
    void BoardCompleted();
    void Clear();

    bool MissionComplete() const { return _missionComplete; }
    // The time limit the running stage's mission was started with, seconds.
    int MissionTimeSec() const { return _missionTimeSec; }

    void Awake() override;
    void OnDestroy() override;

    static void Reflect();

private:
    // Runs action after seconds of game time on the application object, which outlives the
    // in-game screen (falls back to this component when there is none), unless another board
    // has been set up in the meantime: a late stage end must not end the next stage.
    void Schedule(std::function<void()> action, float seconds);

    static GameManager* _id;
    Callback _callback;
    int _day = 0;
    int _stg = 0;
    bool _missionComplete = true;
    int _missionTimeSec = 0;
    int _boardSerial = 0; // counts boards set up, so delayed calls know their own
};

} // namespace Vellum::WordSearch
