#pragma once
// Level files: their names (level_8x8_1.json for the 8 × 8 stage of day 1) and their JSON, the
// keys "rows", "cols", "difficultyIndex", "words", "boardCharacters" (one-character strings, the
// top row first) and "wordPlacements" ("word", "row", "col", "h" the column step, "v" the row
// step).

#include <string>
#include <string_view>

#include "LevelBoard.h"

namespace LevelGen {

std::string LevelFileName(int size, int day);
// Reads "level_SxS_D.json"; false for any other name.
bool ParseLevelFileName(std::string_view name, int& size, int& day);

// Appends the board's JSON to `out`.
void WriteLevelJson(const LevelBoard& board, std::string& out);

// Reads a level file as the game does, but strictly: a missing key, a value of the wrong type,
// a cell that is not exactly one character or a placement step outside -1..1 is a fault, reported
// in `error`. Shape and content are left to the checker.
bool ReadLevelJson(std::string_view text, LevelBoard& board, std::string& error);

} // namespace LevelGen
