#pragma once
// One stage's word-search board: the letter grid, its words and where they lie, and what the
// player has already found or been shown. Read from a level file (JSON) when the stage starts.

#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ClassRegistry.h"
#include "puzzle/WordPlacement.h"

namespace Vellum::WordSearch {

class Board {
public:
    int32_t rows = 0;
    int32_t cols = 0;
    std::vector<std::u16string> words;                  // in board order
    std::vector<std::vector<char16_t>> boardCharacters; // boardCharacters[row][col]
    std::vector<WordPlacement> wordPlacements;
    int32_t difficultyIndex = -1; // −1 when the level file has none; carried, not interpreted
    std::set<std::u16string> foundWords;
    std::set<char16_t> letterHintsUsed;

    // The widest grid a level may have: the game's stages go up to 12 x 12, and a far larger
    // grid would stall the stage that lays it out.
    static constexpr int32_t kMaxSide = 32;

    Board() = default;

    // Fills this board from a parsed level file, replacing every field. Reads what it finds and
    // judges nothing: a value of the wrong JSON type reads as empty or zero.
    void FromJson(const Platform::Json& json);
    // The level-file form of the board, as FromJson reads it.
    Platform::Json ToJson() const;

    // Reads a level file's text: JSON, the required keys with their types, and a board whose
    // shape, cells, words and placements hold together. On failure fault says what is wrong
    // (one short clause, no resource name) and nothing is returned.
    static std::optional<Board> Parse(std::string_view text, std::string& fault);
    // The first way this board breaks the level-file rules; empty when it keeps them all.
    std::string FindFault() const;

    bool Contains(Position p) const {
        return p.row >= 0 && p.row < rows && p.col >= 0 && p.col < cols;
    }
    // The first placement whose word is this text; null when none.
    const WordPlacement* FindPlacement(std::u16string_view word) const;
};

} // namespace Vellum::WordSearch
