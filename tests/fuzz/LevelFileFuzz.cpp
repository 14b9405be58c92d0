// The level reader on any text: it either refuses the file with a reason or returns a board
// whose every word can be read from the grid where its placement says.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "puzzle/Board.h"

using Vellum::WordSearch::Board;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);

    // Whatever the JSON holds, filling a board from it must not fail.
    Platform::Json json = Platform::Json::parse(text, nullptr, false);
    if (!json.is_discarded()) Board().FromJson(json);

    std::string fault;
    auto board = Board::Parse(text, fault);
    if (!board) {
        if (fault.empty()) __builtin_trap();
        return 0;
    }
    if (!fault.empty() || !board->FindFault().empty()) __builtin_trap();
    for (const auto& word : board->words) {
        const auto* placement = board->FindPlacement(word);
        if (!placement) __builtin_trap();
        std::u16string letters = placement->Letters();
        for (int32_t i = 0; i < placement->LetterCount(); ++i) {
            auto cell = placement->CellAt(i);
            if (!board->Contains(cell)) __builtin_trap();
            if (board->boardCharacters[size_t(cell.row)][size_t(cell.col)] != letters[size_t(i)])
                __builtin_trap();
        }
    }
    // What the board writes, it reads back the same.
    auto again = Board::Parse(board->ToJson().dump(), fault);
    if (!again || again->ToJson() != board->ToJson()) __builtin_trap();
    return 0;
}
