#pragma once
// One cell view of the letter grid: its letter label and its place on the board. A cell that is
// part of a found word stays highlighted when later selections pass over it.

#include "platform/Component.h"

namespace Platform {
class Text;
}

namespace Vellum::WordSearch {

class CharacterGridItem : public Platform::Component {
public:
    Platform::Text* characterText = nullptr; // bound in the cell prefab
    int Row = 0;
    int Col = 0;
    bool IsHighlighted = false;

    static void Reflect();
};

} // namespace Vellum::WordSearch
