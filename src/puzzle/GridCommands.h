#pragma once
// The letter grid's scenario commands: `drag R0 C0 R1 C1 [R C …]` plays a drag through the
// real input path, cell to cell, and `print grid` reports the board, the found words, the bars,
// the live selection and where the cells sit on screen.

#include <nlohmann/json.hpp>

namespace Vellum::WordSearch {

class CharacterGrid;

class GridCommands {
public:
    static void Register();
    // The grid's state as `print grid` writes it; positions in reference units from the
    // screen's top-left, y down. An emptied grid has no rows, letters or cell.
    static nlohmann::ordered_json Describe(const CharacterGrid& grid);
};

} // namespace Vellum::WordSearch
