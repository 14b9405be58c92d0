/*
 * Runs a stage from level file to finished board. StartLevel parses the file into a Board, resets
 * the header through its hooks and passes the board to SetupGame, which fills the grid and
 * balloons and shows again the progress stored in it. OnWordSelected then adds each match to the
 * board's foundWords, and the match that completes the set schedules BoardCompleted, which reports
 * to the callback given to StartLevel. _boardSerial ties the delayed steps to their board: it
 * rises with each board set up and each failed load, and a delayed call acts only if the number it
 * captured still holds.
 */
#include "puzzle/GameManager.h"

#include <algorithm>
#include <fmt/format.h>

#include "app/AppCommon.h"
#include "platform/ClassRegistry.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Resources.h"
#include "puzzle/CharacterGrid.h"
#include "puzzle/WordList.h"

namespace Vellum::WordSearch {

GameManager* GameManager::_id = nullptr;

// Size times cell stays between 640 and 700 (4 × 160 = 640, 10 × 70 = 700), so the grid covers
// about the same area at each listed size.
int GameManager::CellSizeFor(int size) {
    switch (size) {
    case 4:
        return 160;
    case 6:
        return 110;
    case 8:
        return 80;
    case 10:
        return 70;
    case 12:
        return 56;
    default:
        return 0;
    }
}

// A cached manager is returned only while its node is not destroyed; otherwise the tree is
// searched and the first live one becomes the new cache. The result is null without an engine root
// or a match, so callers must test it.
GameManager* GameManager::Instance() {
    if (_id && !_id->node()->IsDestroyed()) return _id;
    _id = nullptr;
    if (Platform::Node* root = Platform::Engine::Root()) {
        std::vector<GameManager*> found;
        root->GetComponentsInChildren(found, true);
        for (auto* gm : found)
            if (!gm->node()->IsDestroyed()) return _id = gm;
    }
    return nullptr;
}

void GameManager::Awake() {
    _id = this;
    // Neither reference is required: the later calls test both pointers, so a stage without a grid
    // or balloons still keeps its board and its count.
    if (characterGrid)
        characterGrid->Initialize();
    else
        Platform::Log::Error("[GameManager] no character grid is set");
    if (wordList)
        wordList->Initialize();
    else
        Platform::Log::Info("[GameManager] no word list: the balloons are skipped");
}

void GameManager::OnDestroy() {
    // Another manager may have taken the slot since, so this one removes only its own entry.
    if (_id == this) _id = nullptr;
}

void GameManager::Schedule(std::function<void()> action, float seconds) {
    // The stage end must still arrive when the in-game screen is switched off within the delay.
    std::weak_ptr<void> alive = node()->LifeToken();
    // The serial is captured now and compared when the call fires: an action scheduled under
    // serial 3 is dropped once another setup has made it 4. The life token is tested first,
    // because _boardSerial cannot be read through a manager that is gone.
    auto guarded = [this, alive, serial = _boardSerial, action = std::move(action)] {
        if (!alive.expired() && serial == _boardSerial) action();
    };
    if (App::AppCommon::instance)
        App::AppCommon::instance->DelayCall(std::move(guarded), seconds);
    else
        DelayCall(std::move(guarded), seconds);
}

std::optional<Board> GameManager::LoadLevelFile(std::string_view levelFile, std::string& fault) {
    return Board::Parse(levelFile, fault);
}

bool GameManager::StartLevel(const std::string& fn, int size, int day, int stg,
                             bool isMissionComplete, int missionTimeSec, int /*missionReward*/,
                             bool isBonusCoinComplete, Callback callback) {
    // Read the board before anything else changes, so that a broken file starts nothing.
    std::string fault;
    std::optional<Board> board;
    if (!Platform::Resources::Exists(fn)) {
        fault = "no such level file";
    } else if (auto text = Platform::Resources::LoadText(fn)) {
        board = LoadLevelFile(*text, fault);
    } else {
        fault = "the level file cannot be read";
    }
    if (!board) {
        Platform::Log::Error(fmt::format("[GameManager] level {}: {}", fn, fault));
        // Whatever the grid still shows belongs to an earlier stage and must not be played on.
        Clear();
        // Clear leaves the board and the serial alone, so both change here. Without a board,
        // selections and hints return at once; the new serial drops counter updates and a stage
        // end still pending from the earlier stage.
        ActiveBoard.reset();
        ++_boardSerial;
        return false;
    }

    HeaderHooks::ResetStageCoins();
    HeaderHooks::SetStage(size, fn, stg);
    HeaderHooks::RefreshText();
    _callback = std::move(callback);
    _day = day;
    _stg = stg;
    _missionTimeSec = missionTimeSec;
    // Counted before the board is moved into SetupGame, after which its words can no longer be
    // relied on here.
    int wordCount = int(board->words.size());
    SetupGame(std::move(*board), size, isBonusCoinComplete);
    // Only the timer below lowers this, so a stage started with isMissionComplete set reports true
    // however long it takes.
    _missionComplete = true;
    if (!isMissionComplete) {
        // A timer still running from an earlier stage must not fail this one's mission.
        std::weak_ptr<void> alive = node()->LifeToken();
        // This must follow SetupGame, which raises the serial: a timer started before it would
        // hold the old number and its expiry would be ignored.
        HeaderHooks::StartTimer(
            [this, alive, serial = _boardSerial] {
                if (!alive.expired() && serial == _boardSerial) _missionComplete = false;
            },
            missionTimeSec);
    }
    HeaderHooks::SetAnswerCnt(0, wordCount);
    return true;
}

void GameManager::SetupGame(Board board, int size, bool placeCoin) {
    // Raised before anything is shown, so that calls delayed for the previous board no longer
    // match.
    ++_boardSerial;
    ActiveBoard = std::move(board);
    const Board& active = *ActiveBoard;
    if (characterGrid) characterGrid->Setup(active, CellSizeFor(size));
    if (wordList) wordList->Setup(active, placeCoin);
    // Bars of words found earlier are placed from the cells' final positions.
    Platform::Engine::ForceLayout();
    for (auto& word : active.foundWords) {
        if (characterGrid) characterGrid->SetWordFound(word);
        if (wordList) wordList->SetWordFound(word);
    }
    for (char16_t letter : active.letterHintsUsed)
        if (characterGrid) characterGrid->ShowLetterHint(letter);
    ActiveGameState = GameState::BoardActive;
    if (wordList) wordList->SetAni(WordList::ANI::wakeup);
}

std::optional<std::u16string> GameManager::OnWordSelected(const std::u16string& selectedWord) {
    if (!ActiveBoard) return std::nullopt;
    Board& board = *ActiveBoard;
    std::u16string reversed(selectedWord.rbegin(), selectedWord.rend());
    // Words already found are skipped, so selecting one again counts as wrong. A board word "ICE
    // CREAM" is compared as "ICECREAM", and a drag from its far end, read as "MAERCECI", matches
    // through the reversed copy.
    auto match = std::find_if(board.words.begin(), board.words.end(), [&](const auto& w) {
        if (board.foundWords.count(w)) return false;
        std::u16string letters = WordPlacement::WithoutSpaces(w);
        return selectedWord == letters || reversed == letters;
    });
    if (match == board.words.end()) {
        if (wordList) wordList->SetAni(WordList::ANI::wrong);
        return std::nullopt;
    }
    // The board's own spelling, spaces included, goes into foundWords, because the other lookups
    // there use that form and not the selected letters.
    std::u16string word = *match;
    board.foundWords.insert(word);
    if (wordList) wordList->SetWordFound(word);
    // The counts are read when the call fires: if a second word is found half a second after the
    // first, the first call already reports 2.
    Schedule(
        [this] {
            if (ActiveBoard)
                HeaderHooks::SetAnswerCnt(int(ActiveBoard->foundWords.size()),
                                          int(ActiveBoard->words.size()));
        },
        1.0f);
    if (wordList) wordList->SetAni(WordList::ANI::happy);
    // Due one second after the counter update, so the header gets the full count before the stage
    // ends.
    if (board.foundWords.size() == board.words.size()) Schedule([this] { BoardCompleted(); }, 2.0f);
    return word;
}

// Takes words in board order and marks nothing as found, so asking again gives the same word until
// the player selects it. With every word found it does nothing.
void GameManager::HintHighlightWord() {
    if (!ActiveBoard || !characterGrid) return;
    for (auto& w : ActiveBoard->words) {
        if (!ActiveBoard->foundWords.count(w)) {
            characterGrid->ShowWordHint(w);
            return;
        }
    }
}

void GameManager::BoardCompleted() {
    if (wordList) wordList->SetAni(WordList::ANI::sleep);
    // The grid and balloons are still filled while the callback runs; they are emptied after it
    // returns.
    if (_callback) _callback(_missionComplete, _day, _stg);
    Clear();
}

// ActiveBoard and the serial are kept, so the finished board's words can still be read after the
// stage.
void GameManager::Clear() {
    ActiveGameState = GameState::None;
    if (characterGrid) characterGrid->Clear();
    if (wordList) wordList->Clear();
}

void GameManager::Reflect() {
    // Forget the stage's holders with each engine, so a new one never sees the last one's.
    [[maybe_unused]] static const bool resetRegistered = Platform::Engine::RegisterReset([] {
        _id = nullptr;
        HeaderHooks::Clear();
    });
    Platform::ClassBuilder<GameManager>("GameManager", "Vellum.WordSearch.GameManager")
        .Field("characterGrid", &GameManager::characterGrid)
        .Field("wordList", &GameManager::wordList);
}

} // namespace Vellum::WordSearch
