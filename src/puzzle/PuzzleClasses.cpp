/*
 * Registers the grid's cell, the grid and the game manager as components, then adds the grid's
 * scenario commands.
 */
#include "puzzle/PuzzleClasses.h"

#include "puzzle/CharacterGrid.h"
#include "puzzle/CharacterGridItem.h"
#include "puzzle/GameManager.h"
#include "puzzle/GridCommands.h"

void RegisterPuzzleClasses() {
    Vellum::WordSearch::CharacterGridItem::Reflect();
    Vellum::WordSearch::CharacterGrid::Reflect();
    Vellum::WordSearch::GameManager::Reflect();
    Vellum::WordSearch::GridCommands::Register();
}
