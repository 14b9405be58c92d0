#pragma once
// Registers the puzzle core's scene components and its scenario commands.

void RegisterPuzzleClasses();
