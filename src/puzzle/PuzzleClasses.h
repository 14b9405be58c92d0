#pragma once
// Registers the puzzle core's scene components with the class registry.

void RegisterPuzzleClasses();
