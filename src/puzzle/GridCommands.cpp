/*
 * Lets a scenario script play and inspect the letter grid. Register declares when a stage counts
 * as being on screen and adds the two commands. Drag turns board cells into screen points and
 * sends touches through the script host, so the selection is made by the grid's own pointer
 * handling. Describe only reads, joining the grid's view state with the found words held by the
 * game manager.
 */
#include "puzzle/GridCommands.h"

#include <fmt/format.h>

#include "platform/Image.h"
#include "platform/ScriptCommands.h"
#include "platform/Utf8.h"
#include "puzzle/CharacterGrid.h"
#include "puzzle/CharacterGridItem.h"
#include "puzzle/GameManager.h"

namespace Vellum::WordSearch {
namespace {

using Platform::Json;
using Platform::ScriptError;
using Platform::Utf8::FromUtf16;

// The grid of the in-game screen; a script error when the scene has none.
CharacterGrid& TheGrid() {
    GameManager* gm = GameManager::Instance();
    if (!gm || !gm->characterGrid) throw ScriptError("no letter grid: open a stage first");
    return *gm->characterGrid;
}

// Both parts are needed: Describe measures positions and spacing from the cell views, which a
// board alone does not give.
bool ShowsBoard(const CharacterGrid& grid) {
    return grid.currentBoard && !grid.characterItems.empty();
}

Json CellJson(Position p) {
    return Json::array({p.row, p.col});
}

Json VecJson(Platform::Vec2 v) {
    return Json::array({v.x, v.y});
}

void Drag(const Platform::ScriptCommands::Args& args, Platform::ScriptHost& host) {
    CharacterGrid& grid = TheGrid();
    std::vector<Position> cells;
    // Arguments are read as row and column pairs: `drag 0 0 0 3 2 3` visits (0, 0), (0, 3) and (2,
    // 3). Each cell is checked before the first touch, so a bad one throws without leaving a
    // finger down.
    for (size_t i = 0; i < args.size(); i += 2) {
        Position p{args.Int(i), args.Int(i + 1)};
        if (!grid.ItemAt(p))
            throw ScriptError(fmt::format("cell ({}, {}) is not on the {} x {} grid", p.row, p.col,
                                          grid.currentBoard->rows, grid.currentBoard->cols));
        cells.push_back(p);
    }
    // Positions are taken before the drag: the grid does not move under a finger.
    std::vector<Platform::Vec2> points;
    for (Position p : cells)
        points.push_back(grid.CellScreenCenter(p));
    host.Touch(Platform::TouchPhase::Down, 0, points.front());
    // A frame runs after each touch, so that press, moves and release are handled one by one and
    // not all in the same frame.
    host.RunFrames(1);
    for (size_t i = 1; i < points.size(); ++i) {
        host.Touch(Platform::TouchPhase::Move, 0, points[i]);
        host.RunFrames(1);
    }
    // The finger is already at this point from the last move, so the release does not change where
    // the selection ends.
    host.Touch(Platform::TouchPhase::Up, 0, points.back());
    host.RunFrames(1);
}

} // namespace

Json GridCommands::Describe(const CharacterGrid& grid) {
    // An emptied grid (between stages, after a stage ends) shows nothing.
    if (!ShowsBoard(grid))
        return {{"rows", 0},
                {"cols", 0},
                {"letters", Json::array()},
                {"found", Json::array()},
                {"bars", Json::array()},
                {"selection", nullptr},
                {"cell", nullptr}};
    const Board& board = *grid.currentBoard;
    Json letters = Json::array();
    for (auto& row : board.boardCharacters)
        letters.push_back(FromUtf16({row.data(), row.size()}));

    Json found = Json::array();
    // Found words come from the manager's board, since that is the one OnWordSelected adds to.
    // They are listed in the order of the board's words, not in the order of finding.
    if (GameManager* gm = GameManager::Instance(); gm && gm->ActiveBoard)
        for (auto& word : gm->ActiveBoard->words)
            if (gm->ActiveBoard->foundWords.count(word)) found.push_back(FromUtf16(word));

    Json bars = Json::array();
    for (size_t i = 0; i < grid.highlights.size(); ++i) {
        const Platform::Node* bar = grid.highlights[i]->node();
        // The bars and their cell pairs are parallel lists, so one index must serve both.
        auto [start, end] = grid.HighlightCells()[i];
        float spacing = grid.ScreenCellSpacing();
        // Bar sizes are in the grid's own units, and this factor brings them to the screen. With a
        // cell size of 80 and an on-screen spacing of 120 it is 1.5, so a bar 400 long at local
        // scale 0.5 is reported as 300. A cell size of 0 gives 1 and avoids the division.
        float scale = grid.currentCellSize > 0 ? spacing / grid.currentCellSize : 1;
        bars.push_back({{"start", CellJson(start)},
                        {"end", CellJson(end)},
                        {"color", grid.highlights[i]->color.ToHex()},
                        {"center", VecJson(bar->ScreenCenter())},
                        {"length", bar->sizeDelta.x * bar->localScale.x * scale},
                        {"thickness", bar->sizeDelta.y * bar->localScale.y * scale},
                        {"rotation", bar->rotation}});
    }

    Json selection = nullptr;
    // Stays null until a drag has both a start and an end cell. The text runs from start to end,
    // so a backward drag gives reversed letters.
    if (grid.isSelecting && grid.startCharacter && grid.lastEndCharacter) {
        Position start{grid.startCharacter->Row, grid.startCharacter->Col};
        Position end{grid.lastEndCharacter->Row, grid.lastEndCharacter->Col};
        selection = {{"start", CellJson(start)},
                     {"end", CellJson(end)},
                     {"text", FromUtf16(grid.GetWord(start, end))}};
    }

    // The origin is the centre of cell (0, 0), not its corner: with size 80, cell (2, 3) is
    // centred 240 to the right of it and 160 below.
    return {
        {"rows", board.rows},
        {"cols", board.cols},
        {"letters", letters},
        {"found", found},
        {"bars", bars},
        {"selection", selection},
        {"cell",
         {{"size", grid.ScreenCellSpacing()}, {"origin", VecJson(grid.CellScreenCenter({0, 0}))}}}};
}

void GridCommands::Register() {
    using Platform::ScriptCommands;
    using P = ScriptCommands::Param;
    // A stage is on screen while the grid shows the running board.
    ScriptCommands::DefineNeed(ScriptCommands::kStage, [] {
        // Looked up at each check, because the manager can change. ActiveBoard stays set after a
        // stage ends, so the grid must be asked as well.
        GameManager* gm = GameManager::Instance();
        return gm && gm->ActiveBoard && gm->characterGrid && ShowsBoard(*gm->characterGrid);
    });
    // The first parameter list demands two whole cells, which is why Drag can take the first point
    // unchecked; the second describes the further cells.
    ScriptCommands::AddCommand("drag",
                               {"drag R0 C0 R1 C1 [R C ...]",
                                {P::Whole("R0"), P::Whole("C0"), P::Whole("R1"), P::Whole("C1")},
                                {P::Whole("R"), P::Whole("C")},
                                ScriptCommands::kStage},
                               Drag);
    // Registered without naming the stage need, so Describe has to handle an emptied grid itself.
    ScriptCommands::AddPrint("grid", {"print grid"},
                             [](const auto&) { return Describe(TheGrid()); });
}

} // namespace Vellum::WordSearch
